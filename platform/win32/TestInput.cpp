#include "platform/window/TestInput.h"

#include <windows.h>

#include "platform/win32/private/Internal.h"
#include "platform/window/Application.h"
#include "platform/window/Backend.h"

namespace platform::test_input {
namespace {

HWND HandleOf(const TForm& form) { return Win32Window::Of(form).Handle(); }

// Through the message loop, as Windows delivers input: the loop's dialog
// manager, translation and the default procedure all take part.
void Deliver(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  PostMessageW(hwnd, message, wparam, lparam);
  Application->ProcessMessages();
}

void Mouse(TForm& form, UINT message, int x, int y) {
  Deliver(HandleOf(form), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

// A key's lParam: one press, with Alt held or not, and for a release the
// bits that say it was down and goes up.
LPARAM KeyBits(bool alt, bool up) {
  LPARAM bits = 1;
  if (alt) bits |= LPARAM{1} << 29;
  if (up) bits |= LPARAM{3} << 30;
  return bits;
}

void Key(TForm& form, std::uint16_t virtual_key, bool alt) {
  Deliver(HandleOf(form), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtual_key, KeyBits(alt, false));
  Deliver(HandleOf(form), alt ? WM_SYSKEYUP : WM_KEYUP, virtual_key, KeyBits(alt, true));
}

}  // namespace

// The button presses itself, and tells its window as a click does.
void Click(TButton& button) { Deliver(Win32ControlOf(button).Handle(), BM_CLICK, 0, 0); }

// What TranslateMessage makes of a key that types the character.
void TypeCharacter(TForm& form, char32_t character) {
  Deliver(HandleOf(form), WM_CHAR, static_cast<WPARAM>(character), 1);
}

// A held key repeats its press with the bit that says it was down already.
void HoldKeyOn(TControl& control, std::uint16_t virtual_key, int repeats) {
  const HWND hwnd = Win32ControlOf(control).Handle();
  SetFocus(hwnd);
  Deliver(hwnd, WM_KEYDOWN, virtual_key, KeyBits(false, false));
  for (int i = 0; i < repeats; ++i) {
    Deliver(hwnd, WM_KEYDOWN, virtual_key, KeyBits(false, false) | LPARAM{1} << 30);
  }
  Deliver(hwnd, WM_KEYUP, virtual_key, KeyBits(false, true));
}

void PressTab(TForm& form) {
  const HWND focus = GetFocus();
  const HWND to = focus && GetAncestor(focus, GA_ROOT) == HandleOf(form) ? focus : HandleOf(form);
  Deliver(to, WM_KEYDOWN, VK_TAB, KeyBits(false, false));
  Deliver(to, WM_KEYUP, VK_TAB, KeyBits(false, true));
}

void PressKey(TForm& form, std::uint16_t virtual_key) { Key(form, virtual_key, false); }

void PressKeyWithAlt(TForm& form, std::uint16_t virtual_key) { Key(form, virtual_key, true); }

void ClickAt(TForm& form, int x, int y) {
  Mouse(form, WM_LBUTTONDOWN, x, y);
  Mouse(form, WM_LBUTTONUP, x, y);
}

void DoubleClickAt(TForm& form, int x, int y) {
  ClickAt(form, x, y);
  Mouse(form, WM_LBUTTONDBLCLK, x, y);
  Mouse(form, WM_LBUTTONUP, x, y);
}

void PaintNow(TForm& form) {
  RedrawWindow(HandleOf(form), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

std::uint32_t ShownPixel(TForm& form, int x, int y) {
  PaintNow(form);
  const HDC dc = GetDC(HandleOf(form));
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(HandleOf(form), dc);
  return static_cast<std::uint32_t>(GetRValue(colour)) << 16 |
         static_cast<std::uint32_t>(GetGValue(colour)) << 8 | GetBValue(colour);
}

double DevicePixelsPerControlUnit(const TForm& form) { return Win32Window::Of(form).Dpi() / 96.0; }

ScreenSize ScreenOf(const TForm& form) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(HandleOf(form), MONITOR_DEFAULTTONEAREST), &monitor);
  return {monitor.rcMonitor.right - monitor.rcMonitor.left,
          monitor.rcMonitor.bottom - monitor.rcMonitor.top};
}

// The cursor the thread has set, which Windows shows over its windows.
bool WaitCursorShown() { return GetCursor() == LoadCursorW(nullptr, IDC_WAIT); }

int CaptionButtonStops(const TForm&) { return 0; }

const TControl* NextInTabOrder(const TControl& control) {
  const HWND hwnd = Win32ControlOf(control).Handle();
  const HWND next = GetNextDlgTabItem(GetParent(hwnd), hwnd, FALSE);
  return Win32Window::Of(control.ParentForm()).ControlOf(next);
}

// As assistive technology reads it: the static just before the control in the z-order.
const TControl* LabelOf(const TControl& control) {
  const HWND before = GetWindow(Win32ControlOf(control).Handle(), GW_HWNDPREV);
  wchar_t window_class[16] = {};
  if (!before || !GetClassNameW(before, window_class, 16)) return nullptr;
  if (lstrcmpiW(window_class, L"Static") != 0) return nullptr;
  return Win32Window::Of(control.ParentForm()).ControlOf(before);
}

int CaptionWidth(const TControl& control) {
  const HWND hwnd = Win32ControlOf(control).Handle();
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return Win32Window::Of(control.ParentForm())
      .Unscaled(DevicePixels(Win32ControlOf(control).TextWidth(text)))
      .Count();
}

const TControl* KeyboardControl(TForm& form) {
  Application->ProcessMessages();
  return Win32Window::Of(form).ControlOf(GetFocus());
}

}  // namespace platform::test_input
