// A form's window at its screen's density: the program's control units and
// desktop units to device pixels and back, the font at that scale, and a
// move to a screen of another density.
#include <windows.h>

#include "platform/pure/win32/Text.h"
#include "platform/win32/private/Dpi.h"
#include "platform/win32/private/FormWindow.h"
#include "platform/win32/private/Internal.h"

namespace platform {

int FormWindow::Scaled(int at_96_dpi) const { return MulDiv(at_96_dpi, Dpi(), 96); }

int FormWindow::Unscaled(int device) const { return MulDiv(device, 96, Dpi()); }

int FormWindow::ToDesktopUnits(int pixels) { return MulDiv(pixels, 96, SystemDpi()); }

int FormWindow::ToPixels(int desktop_units) { return MulDiv(desktop_units, SystemDpi(), 96); }

void FormWindow::UpdateFont() {
  const TFont& font = *form_.Font;
  HFONT made = CreateFontW(Scaled(font.Height), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Wide(font.Name).c_str());
  if (!made) return;
  for (TControl* control : FormAccess::Controls(form_)) {
    SendMessageW(FormAccess::Parts(*control).hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(made),
                 TRUE);
  }
  if (font_) DeleteObject(font_);
  font_ = made;
}

// The window moved to a screen of another density: the size Windows
// suggests, and the controls and font at the new scale.
void FormWindow::DpiChanged(WPARAM wparam, const RECT& suggested) {
  dpi_ = LOWORD(wparam) > 0 ? LOWORD(wparam) : 96;
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceControls();
}

}  // namespace platform
