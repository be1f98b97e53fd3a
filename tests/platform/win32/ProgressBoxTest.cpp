// The Win32 progress box of long work: a window of its own with the work's
// name and line, the program's forms disabled under it, and its Abbrechen
// button, pressed as a user presses it, ends the work after the part in hand.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include "platform/win32/private/Internal.h"
#include "platform/window/Form.h"
#include "platform/window/LongWork.h"

namespace {

class ThreeParts : public TLongWork {
 public:
  int Parts() const override { return 3; }
  int Continue() override { return ++done_; }
  int done_ = 0;
};

std::wstring TextOf(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return text;
}

}  // namespace

TEST(ProgressBoxOnWindows, ShowsTheLineOverDisabledFormsAndAbbrechenEndsAfterThePart) {
  TForm form;
  form.Show();
  const HWND form_window = platform::FormAccess::Window(form).Handle();
  auto work = std::make_unique<ThreeParts>();
  std::vector<std::wstring> lines;
  bool form_enabled = true;
  platform::SetProgressObserver([&](int done, const std::string&) {
    const HWND box = FindWindowW(platform::kProgressClass, nullptr);
    EXPECT_NE(box, nullptr);
    if (!box) return true;
    EXPECT_TRUE(IsWindowVisible(box));
    form_enabled = form_enabled && IsWindowEnabled(form_window);
    lines.push_back(TextOf(FindWindowExW(box, nullptr, L"STATIC", nullptr)));
    EXPECT_EQ(SendMessageW(FindWindowExW(box, nullptr, PROGRESS_CLASSW, nullptr), PBM_GETPOS, 0, 0),
              done);
    if (done == 1)
      SendMessageW(FindWindowExW(box, nullptr, L"BUTTON", L"Abbrechen"), BM_CLICK, 0, 0);
    return false;
  });
  bool complete = true;
  platform::DoLongWork(std::move(work), "x.bmp", [&](bool c) { complete = c; });
  platform::SetProgressObserver(nullptr);
  EXPECT_FALSE(complete);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"x.bmp\nBild 1 von 3", L"x.bmp\nBild 2 von 3",
                                              L"x.bmp\nBild 3 von 3"}));
  EXPECT_FALSE(form_enabled) << "the form is disabled while the box is open";
  EXPECT_TRUE(IsWindowEnabled(form_window)) << "and enabled again after";
  EXPECT_EQ(FindWindowW(platform::kProgressClass, nullptr), nullptr) << "the box is gone";
}
