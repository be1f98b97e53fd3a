// The Win32 progress box of long work: a window of its own with the work's
// name and line, the program's forms disabled under it, and its Abbrechen
// button, pressed as a user presses it, asks to cancel.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "platform/win32/private/Internal.h"
#include "platform/window/Backend.h"
#include "platform/window/Form.h"

namespace {

std::wstring TextOf(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return text;
}

}  // namespace

TEST(ProgressBoxOnWindows, ShowsTheLineOverDisabledFormsAndItsAbbrechenCancels) {
  TForm form;
  form.Show();
  const HWND form_window = platform::Win32Window::Of(form).Handle();
  auto box = platform::OpenProgressBox("x.bmp", 3);
  const HWND window = FindWindowW(platform::kProgressClass, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(IsWindowEnabled(form_window)) << "the form is disabled while the box is open";
  EXPECT_FALSE(box->Show(1, "Bild 2 von 3"));
  EXPECT_EQ(TextOf(FindWindowExW(window, nullptr, L"STATIC", nullptr)), L"x.bmp\nBild 2 von 3");
  EXPECT_EQ(
      SendMessageW(FindWindowExW(window, nullptr, PROGRESS_CLASSW, nullptr), PBM_GETPOS, 0, 0), 1);
  SendMessageW(FindWindowExW(window, nullptr, L"BUTTON", L"Abbrechen"), BM_CLICK, 0, 0);
  EXPECT_TRUE(box->Show(2, "Bild 3 von 3"));
  box.reset();
  EXPECT_TRUE(IsWindowEnabled(form_window)) << "and enabled again after";
  EXPECT_EQ(FindWindowW(platform::kProgressClass, nullptr), nullptr) << "the box is gone";
}
