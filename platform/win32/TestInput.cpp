#include "platform/window/TestInput.h"

#include <windows.h>

#include "platform/win32/private/FormAccess.h"

namespace platform::test_input {
namespace {

HWND HandleOf(const TForm& form) { return FormAccess::Window(form).Handle(); }

void SendMouse(TForm& form, UINT message, int x, int y) {
  SendMessageW(HandleOf(form), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

}  // namespace

// What a button sends its window when it is clicked.
void Click(TButton& button) {
  const HWND hwnd = FormAccess::Parts(button).hwnd;
  SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(hwnd));
}

void TypeCharacter(TForm& form, char32_t character) {
  SendMessageW(HandleOf(form), WM_CHAR, static_cast<WPARAM>(character), 1);
}

void PressKey(TForm& form, std::uint16_t virtual_key) {
  SendMessageW(HandleOf(form), WM_KEYDOWN, virtual_key, 1);
  SendMessageW(HandleOf(form), WM_KEYUP, virtual_key, 1 | (3u << 30));
}

void ClickAt(TForm& form, int x, int y) {
  SendMouse(form, WM_LBUTTONDOWN, x, y);
  SendMouse(form, WM_LBUTTONUP, x, y);
}

void DoubleClickAt(TForm& form, int x, int y) {
  ClickAt(form, x, y);
  SendMouse(form, WM_LBUTTONDBLCLK, x, y);
  SendMouse(form, WM_LBUTTONUP, x, y);
}

void PaintNow(TForm& form) {
  RedrawWindow(HandleOf(form), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

ScreenSize ScreenOf(const TForm& form) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(HandleOf(form), MONITOR_DEFAULTTONEAREST), &monitor);
  return {monitor.rcMonitor.right - monitor.rcMonitor.left,
          monitor.rcMonitor.bottom - monitor.rcMonitor.top};
}

bool WaitCursorShown() { return BusyCursorShown(); }

const TControl* NextInTabOrder(const TControl& control) {
  const HWND hwnd = FormAccess::Parts(control).hwnd;
  const HWND next = GetNextDlgTabItem(GetParent(hwnd), hwnd, FALSE);
  return FormAccess::Window(FormAccess::Parent(control)).ControlOf(next);
}

int CaptionWidth(const TControl& control) {
  const HWND hwnd = FormAccess::Parts(control).hwnd;
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return TextWidth(control, text);
}

}  // namespace platform::test_input
