// The Win32 form's translation where Windows itself takes part: keys the
// program does not take reach the default procedure (Alt+F4 closes, through
// the message loop as Windows delivers it), and a move to a screen of
// another density (WM_DPICHANGED) scales the controls and keeps the place,
// and a window shown without the keyboard refuses a window manager's offer.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/win32/private/Internal.h"
#include "platform/window/Controls.h"
#include "platform/window/Form.h"
#include "platform/window/TestInput.h"

namespace {

HWND HandleOf(const TForm& form) { return platform::Win32Window::Of(form).Handle(); }

RECT WindowRectOf(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  return rect;
}

}  // namespace

TEST(FormOnWindows, AltF4ClosesAndAKeyTheProgramTakesStaysWithIt) {
  TForm form;
  int queries = 0, f11 = 0;
  form.OnCloseQuery = [&](TObject*, bool&) { ++queries; };
  form.OnKeyDown = [&](TObject*, std::uint16_t& key) {
    if (key != vkF11) return;
    ++f11;
    key = 0;
  };
  form.Show();
  platform::test_input::PressKeyWithAlt(form, vkF11);
  EXPECT_EQ(f11, 1);
  EXPECT_TRUE(form.Visible) << "taken by the program: nothing else happens";
  platform::test_input::PressKeyWithAlt(form, vkF4);
  EXPECT_EQ(queries, 1);
  EXPECT_FALSE(form.Visible) << "Alt+F4 closes the window";
}

TEST(FormOnWindows, AMoveToAScreenOfTwiceTheDensityScalesTheControlsAndKeepsThePlace) {
  TForm form;
  TButton button(form);
  button.SetBounds(8, 8, 169, 25);
  button.Caption = "Flicker Phantome (nur Rauschen)";
  form.Left = 100;
  form.Top = 50;
  form.Width = 286;
  form.Height = 200;
  form.Show();
  const HWND hwnd = HandleOf(form);
  const int dpi = platform::Win32Window::Of(form).Dpi();
  const RECT before = WindowRectOf(hwnd);
  // Windows suggests the same place at twice the size.
  const RECT suggested{before.left, before.top, before.left + 2 * (before.right - before.left),
                       before.top + 2 * (before.bottom - before.top)};
  SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(form.Left, 100) << "desktop units are the same for every window";
  EXPECT_EQ(form.Top, 50);
  EXPECT_EQ(form.Width, 2 * 286);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(form.ClientWidth, static_cast<int>(client.right)) << "device pixels";
  EXPECT_EQ(platform::test_input::DevicePixelsPerControlUnit(form), 2.0 * dpi / 96);
  const RECT shown = WindowRectOf(platform::Win32ControlOf(button).Handle());
  EXPECT_EQ(shown.right - shown.left, MulDiv(169, 2 * dpi, 96));
  EXPECT_EQ(button.Width, 169) << "control units";
  EXPECT_LE(platform::test_input::CaptionWidth(button), button.Width - 12);
}

// Every answer the thread's windows give to an offer of the keyboard on the
// menu: the window manager's (under Wine) and the test's own.
std::vector<LRESULT> offer_answers;

LRESULT CALLBACK RecordOfferAnswer(int code, WPARAM wparam, LPARAM lparam) {
  const auto& call = *reinterpret_cast<const CWPRETSTRUCT*>(lparam);
  if (code == HC_ACTION && call.message == WM_MOUSEACTIVATE && LOWORD(call.lParam) == HTMENU) {
    offer_answers.push_back(call.lResult);
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// A window manager's offer of the keyboard to a window just shown without it
// is refused once, also when the work that follows the showing keeps the
// window's thread from its message loop for longer than the refusal lasts
// (Wine sends the window to the X server only then). Whether the window
// manager's own offer comes before the test's is the window manager's affair.
TEST(FormOnWindows, AWindowShownWithoutTheKeyboardRefusesTheFirstOfferAfterLongWork) {
  offer_answers.clear();
  const HHOOK hook =
      SetWindowsHookExW(WH_CALLWNDPROCRET, RecordOfferAnswer, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  TForm form;
  form.ShowWithoutFocus();
  const HWND hwnd = HandleOf(form);
  const DWORD busy_until = GetTickCount() + platform::kNoActivationMilliseconds + 100;
  while (static_cast<LONG>(busy_until - GetTickCount()) > 0) {
  }
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  const LPARAM offer = MAKELPARAM(HTMENU, WM_LBUTTONDOWN);
  SendMessageW(hwnd, WM_MOUSEACTIVATE, WPARAM(hwnd), offer);
  SendMessageW(hwnd, WM_MOUSEACTIVATE, WPARAM(hwnd), offer);
  UnhookWindowsHookEx(hook);
  ASSERT_GE(offer_answers.size(), 2u);
  EXPECT_EQ(offer_answers.front(), MA_NOACTIVATE) << "the first offer is the window manager's";
  EXPECT_NE(offer_answers.back(), MA_NOACTIVATE) << "a later one is the user's";
}
