// A form's window at its screen's density: the program's control units and
// desktop units to device pixels and back, the font at that scale, and a
// move to a screen of another density.
#include <windows.h>

#include "platform/pure/win32/Text.h"
#include "platform/win32/private/Dpi.h"
#include "platform/win32/private/Internal.h"
#include "platform/win32/private/Win32Window.h"

namespace platform {

DevicePixels Win32Window::Scaled(LogicalPixels at_96_dpi) const {
  return Scale::OfDotsPerInch(Dpi()).ToDevice(at_96_dpi);
}

LogicalPixels Win32Window::Unscaled(DevicePixels device) const {
  return Scale::OfDotsPerInch(Dpi()).ToLogical(device);
}

LogicalPixels Win32Window::ToDesktopUnits(DevicePixels pixels) {
  return Scale::OfDotsPerInch(SystemDpi()).ToLogical(pixels);
}

DevicePixels Win32Window::ToPixels(LogicalPixels desktop_units) {
  return Scale::OfDotsPerInch(SystemDpi()).ToDevice(desktop_units);
}

void Win32Window::UpdateFont() {
  const TFont& font = *form_.Font;
  HFONT made = CreateFontW(Scaled(LogicalPixels(font.Height)).Count(), 0, 0, 0, FW_NORMAL, FALSE,
                           FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Wide(font.Name).c_str());
  if (!made) return;
  for (TControl* control : form_.Controls()) {
    SendMessageW(Win32ControlOf(*control).Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(made),
                 TRUE);
  }
  if (font_) DeleteObject(font_);
  font_ = made;
}

// The window moved to a screen of another density: the size Windows
// suggests, and the controls and font at the new scale.
void Win32Window::DpiChanged(WPARAM wparam, const RECT& suggested) {
  dpi_ = LOWORD(wparam) > 0 ? LOWORD(wparam) : 96;
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceControls();
}

}  // namespace platform
