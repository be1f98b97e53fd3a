/*
 * Makes a form's buttons, sliders and labels as child windows and carries what the user does with
 * them back to the form's code. The constructor picks a window class, creates the window without a
 * size and puts a subclass procedure before a button's or a slider's own. A button's keys and a
 * slider's mouse buttons are first put to shared rules, which decide whether the control acts. A
 * click then comes back through Command, a slider's position through Scrolled.
 */
#include "platform/window/Controls.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "platform/pure/Exceptions.h"
#include "platform/pure/win32/Text.h"
#include "platform/win32/private/Internal.h"
#include "platform/win32/private/Win32Control.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/Form.h"
#include "platform/window/Layout.h"

namespace platform {
namespace {

// A button gives its keys to the buttons' rule (ButtonKeys.h). It asks for
// Return, which a dialog would take, and takes the character Return types.
LRESULT CALLBACK ButtonProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                 DWORD_PTR) {
  // The dialog manager asks with the key in wparam. Only Return is claimed, so Tab stays with the
  // dialog manager, and the button's own answer is kept by adding to it.
  if (message == WM_GETDLGCODE && wparam == VK_RETURN) {
    return DefSubclassProc(hwnd, message, wparam, lparam) | DLGC_WANTALLKEYS;
  }
  if (message == WM_KEYDOWN) {
    // Bit 30 is the key's state before this message: set when the key was already down, so a held
    // key's repeats are told from its first press.
    const bool repeated = (lparam & (1 << 30)) != 0;
    switch (OnFocusedButton(static_cast<std::uint16_t>(wparam), repeated)) {
      case ButtonKey::kPress:
        // The button clicks itself and notifies its parent, so a key press takes the same way as a
        // mouse click.
        SendMessageW(hwnd, BM_CLICK, 0, 0);
        return 0;
      case ButtonKey::kIgnore:
        return 0;
      case ButtonKey::kControlsOwn:
        break;
    }
  }
  if (message == WM_CHAR && wparam == L'\r') return 0;
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

// A mouse button's press or release as the slider's rule has it: the
// control gets it only if the rule lets it act. A step the control made on
// the release comes before the release's report.
LRESULT SliderButton(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Win32Control& control,
                     MouseButton button, bool down) {
  SliderInput& input = control.Slider();
  LRESULT result = 0;
  // Where the rule does not call this, the result stays 0 and the control never sees the message.
  const auto control_acts = [&] { result = DefSubclassProc(hwnd, message, wparam, lparam); };
  if (down) {
    if (input.ButtonDown(button)) control_acts();
  } else {
    input.ButtonUp(button, [&] {
      control_acts();
      control.Scrolled();
    });
  }
  return result;
}

// The slider tells its input (SliderReports.h) what the control does.
LRESULT CALLBACK SliderProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                 DWORD_PTR data) {
  // The pointer the constructor gave SetWindowSubclass; the destructor takes the procedure off
  // before the object goes.
  auto& control = *reinterpret_cast<Win32Control*>(data);
  SliderInput& input = control.Slider();
  switch (message) {
    case WM_KEYDOWN:
      input.KeyDown(static_cast<std::uint16_t>(wparam));
      break;
    case WM_KEYUP: {
      // The control handles the release first and its position is read next; only then does the
      // input learn that the key is up.
      const LRESULT result = DefSubclassProc(hwnd, message, wparam, lparam);
      control.Scrolled();
      input.KeyUp(static_cast<std::uint16_t>(wparam), false);
      return result;
    }
    case WM_KILLFOCUS:
      input.FocusLost();
      break;
    // The second press of a quick pair arrives as a double click instead of a press. It counts as
    // a press too, so each release has one before it.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return SliderButton(hwnd, message, wparam, lparam, control, MouseButton::kLeft, true);
    case WM_LBUTTONUP:
      return SliderButton(hwnd, message, wparam, lparam, control, MouseButton::kLeft, false);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return SliderButton(hwnd, message, wparam, lparam, control, MouseButton::kRight, true);
    case WM_RBUTTONUP:
      return SliderButton(hwnd, message, wparam, lparam, control, MouseButton::kRight, false);
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      return SliderButton(hwnd, message, wparam, lparam, control, MouseButton::kMiddle, true);
    case WM_MBUTTONUP:
      return SliderButton(hwnd, message, wparam, lparam, control, MouseButton::kMiddle, false);
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

// What CreateWindowExW needs for one kind of control; the constructor adds WS_CHILD and WS_VISIBLE
// to the style.
struct WindowClass {
  const wchar_t* name;
  DWORD style;
};

// A label is what remains after the switch, so there is always a class to return. SS_NOPREFIX
// shows an & in its text as it is.
WindowClass ClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kButton:
      return {L"BUTTON", BS_PUSHBUTTON};
    case ControlKind::kSlider:
      return {TRACKBAR_CLASSW, TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM};
    case ControlKind::kLabel:
      break;
  }
  return {L"STATIC", SS_LEFT | SS_NOPREFIX};
}

// The width of one line in device pixels. The former font goes back into the device context before
// its release, so the caller may delete `font` afterwards.
int TextWidthIn(HWND hwnd, HFONT font, const std::wstring& text) {
  const HDC dc = GetDC(hwnd);
  const HGDIOBJ before = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, before);
  ReleaseDC(hwnd, dc);
  return size.cx;
}

}  // namespace

// The form's window must exist, being the parent. The control starts at 0, 0 without a size, until
// Place gives it its bounds. If the window cannot be made, the constructor throws before anything
// is left to release.
Win32Control::Win32Control(TForm& form, ControlKind kind, ControlInput input)
    : form_(form), kind_(kind), input_(std::move(input)) {
  Win32Window& window = Win32Window::Of(form);
  const WindowClass made = ClassOf(kind);
  hwnd_ = CreateWindowExW(0, made.name, L"", WS_CHILD | WS_VISIBLE | made.style, 0, 0, 0, 0,
                          window.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw EOutOfResources("Das Bedienelement lässt sich nicht anlegen.");
  // The form may not have been shown yet, and so may have no font to hand on.
  if (!window.Font()) window.UpdateFont();
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(window.Font()), FALSE);
  if (kind == ControlKind::kButton) SetWindowSubclass(hwnd_, ButtonProcedure, 1, 0);
  if (kind == ControlKind::kSlider) {
    SetWindowSubclass(hwnd_, SliderProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
  }
}

// A slider's input goes before its window: the window's last messages reach the control alone.
Win32Control::~Win32Control() {
  // For a button or a label there is no such subclass, and the call does nothing. ButtonProcedure
  // may stay on, as it uses nothing of this object.
  RemoveWindowSubclass(hwnd_, SliderProcedure, 1);
  DestroyWindow(hwnd_);
  // After the window, which was using the font up to its end.
  if (condensed_font_) DeleteObject(condensed_font_);
}

// The cast holds because MakeNativeControl makes nothing but Win32Control.
Win32Control& Win32ControlOf(const TControl& control) {
  return static_cast<Win32Control&>(control.Native());
}

std::unique_ptr<NativeControl> MakeNativeControl(TForm& form, ControlKind kind,
                                                 ControlInput input) {
  return std::make_unique<Win32Control>(form, kind, std::move(input));
}

// Takes a notification code of the control's window; other codes, other kinds and a button without
// a handler are passed over.
void Win32Control::Command(WORD code) {
  if (kind_ == ControlKind::kButton && code == BN_CLICKED && input_.clicked) input_.clicked();
}

// TB_ENDTRACK and the like move nothing; a step that did is reported once.
void Win32Control::Scrolled() {
  // Only a slider has the input that is used below.
  if (kind_ != ControlKind::kSlider) return;
  input_.slider->Moved(static_cast<int>(SendMessageW(hwnd_, TBM_GETPOS, 0, 0)));
}

// In device pixels and in the font the control has now, condensed or not, whereas CaptionWidthAt
// tries out a font.
int Win32Control::TextWidth(const std::wstring& text) const {
  return TextWidthIn(hwnd_, reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)), text);
}

// The form's font with narrower characters, owned by the caller. Null means that the form's font
// itself serves: at 100 percent and above, or while there is none.
HFONT Win32Control::CondensedFont(int percent) const {
  const HFONT base = Win32Window::Of(form_).Font();
  if (!base || percent >= 100) return nullptr;
  LOGFONTW narrow{};
  GetObjectW(base, sizeof narrow, &narrow);
  const HDC dc = GetDC(hwnd_);
  const HGDIOBJ before = SelectObject(dc, base);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, before);
  ReleaseDC(hwnd_, dc);
  // Rounded to the nearest: an average width of 7 at 80 percent gives (560 + 50) / 100 = 6. At
  // least 1, since a width of 0 would let Windows choose the normal one.
  narrow.lfWidth = std::max<LONG>(1, (metrics.tmAveCharWidth * percent + 50) / 100);
  return CreateFontIndirectW(&narrow);
}

// Measures without touching the control: the font made for it is deleted again, and the form's own
// never is.
LogicalPixels Win32Control::CaptionWidthAt(const std::string& caption, int percent) {
  const Win32Window& window = Win32Window::Of(form_);
  const HFONT condensed = CondensedFont(percent);
  const int width = TextWidthIn(hwnd_, condensed ? condensed : window.Font(), Wide(caption));
  if (condensed) DeleteObject(condensed);
  return window.Unscaled(DevicePixels(width));
}

void Win32Control::Condense(int percent) {
  const HFONT condensed = CondensedFont(percent);
  const HFONT font = condensed ? condensed : Win32Window::Of(form_).Font();
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Only now that the control has its new font may the old one go. At 100 percent nothing is kept,
  // and the control uses the form's font.
  if (condensed_font_) DeleteObject(condensed_font_);
  condensed_font_ = condensed;
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void Win32Control::Place(const ControlBounds& bounds) {
  const Win32Window& window = Win32Window::Of(form_);
  MoveWindow(hwnd_, window.Scaled(bounds.left).Count(), window.Scaled(bounds.top).Count(),
             window.Scaled(bounds.width).Count(), window.Scaled(bounds.height).Count(), TRUE);
}

// Null ends the naming. The pointer is not owned, and ChainTabOrder has it followed again after
// each reordering, so the named control must still exist then.
void Win32Control::NameFor(NativeControl* control) {
  named_ = static_cast<const Win32Control*>(control);
  StandBeforeNamed();
}

// SetWindowPos puts a window after the one it is given: here, after the
// named control's predecessor.
void Win32Control::StandBeforeNamed() const {
  if (!named_) return;
  // With A before B and this label naming B, the label is put after A: A, label, B. Without a
  // predecessor the named control is the first, and HWND_TOP puts the label before it.
  const HWND before = GetWindow(named_->Handle(), GW_HWNDPREV);
  if (before == hwnd_) return;
  SetWindowPos(hwnd_, before ? before : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32Control::Enable(bool enabled) { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }

// A label's text is measured in the form's font, so the label has that font first.
void Win32Control::SetText(const std::string& caption) {
  SetWindowTextW(hwnd_, Wide(caption).c_str());
  if (kind_ != ControlKind::kLabel) return;
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Win32Window::Of(form_).Font()), FALSE);
}

// The range goes first, because a trackbar holds its position within the range it has at that
// moment.
void Win32Control::ShowSlider(const SliderLook& look) {
  SendMessageW(hwnd_, TBM_SETRANGEMIN, FALSE, look.steps.min);
  SendMessageW(hwnd_, TBM_SETRANGEMAX, FALSE, look.steps.max);
  SendMessageW(hwnd_, TBM_SETTICFREQ, static_cast<WPARAM>(look.frequency), 0);
  SendMessageW(hwnd_, TBM_SETLINESIZE, 0, look.steps.line_size);
  SendMessageW(hwnd_, TBM_SETPAGESIZE, 0, look.steps.page_size);
  // Last, and redrawn: the thumb with the range and ticks set before.
  SendMessageW(hwnd_, TBM_SETPOS, TRUE, look.steps.position);
  // The ticks' place is a style: only a new one redraws the control in full.
  constexpr LONG_PTR kPlaces = TBS_TOP | TBS_BOTTOM | TBS_BOTH;
  // In the order of tick_marks, which must be 0, 1 or 2.
  const LONG_PTR places[] = {TBS_BOTTOM, TBS_TOP, TBS_BOTH};
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  // TBS_BOTTOM has no bit of its own, so the old place is cleared first: from top to bottom, only
  // the removal of TBS_TOP makes the change.
  const LONG_PTR wanted = (style & ~kPlaces) | places[look.tick_marks];
  if (wanted == style) return;
  SetWindowLongPtrW(hwnd_, GWL_STYLE, wanted);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

}  // namespace platform
