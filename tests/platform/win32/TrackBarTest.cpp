// The Win32 slider reports every step (Up and Page Up towards Min, as
// Windows has it), and once the release of its own key pressed on it or of
// the left button pressed on it, however many TB_ENDTRACKs the control
// sends; other keys, keys released after the focus moved on, and the right
// button report nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>

#include "platform/win32/private/Internal.h"
#include "platform/window/Controls.h"
#include "platform/window/Form.h"

namespace {

struct Panel {
  Panel() {
    bar.SetBounds(8, 32, 177, 41);
    bar.Min = 1;
    bar.Max = 300;
    bar.Position = 40;
    bar.OnChange = [this](TObject*) { ++reports; };
    form.Show();
  }
  HWND Bar() const { return platform::Win32ControlOf(bar).Handle(); }
  void Key(UINT message, WPARAM key) const { SendMessageW(Bar(), message, key, 1); }
  // A button at the channel's right end, beside the thumb.
  void Mouse(UINT message) const {
    RECT channel{};
    SendMessageW(Bar(), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(Bar(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                 MAKELPARAM(channel.right - 4, (channel.top + channel.bottom) / 2));
  }
  TForm form;
  TTrackBar bar{form};
  int reports = 0;
};

struct Case {
  std::string what;
  std::function<void(Panel&)> act;
  int reports;
  // The exact position expected, or -1 where only a move to the right of 40 is checked.
  int position;
};

}  // namespace

TEST(TrackBarOnWindows, ReportsStepsAndTheReleaseOfWhatWorksItAndNothingElse) {
  const Case cases[] = {
      {"an arrow key pressed and released",
       [](Panel& p) {
         p.Key(WM_KEYDOWN, VK_RIGHT);
         p.Key(WM_KEYUP, VK_RIGHT);
       },
       2, 41},
      // Up and Page Up go towards Min, as on every Windows trackbar.
      {"Up",
       [](Panel& p) {
         p.Key(WM_KEYDOWN, VK_UP);
         p.Key(WM_KEYUP, VK_UP);
       },
       2, 39},
      {"Page Up, a page of 5",
       [](Panel& p) {
         p.bar.PageSize = 5;
         p.Key(WM_KEYDOWN, VK_PRIOR);
         p.Key(WM_KEYUP, VK_PRIOR);
       },
       2, 35},
      {"End, then End again at the end",
       [](Panel& p) {
         p.Key(WM_KEYDOWN, VK_END);
         p.Key(WM_KEYUP, VK_END);
         p.Key(WM_KEYDOWN, VK_END);
         p.Key(WM_KEYUP, VK_END);
       },
       3, 300},
      {"a key that is not the slider's",
       [](Panel& p) {
         p.Key(WM_KEYDOWN, 'A');
         p.Key(WM_KEYUP, 'A');
       },
       0, 40},
      {"an arrow key released that was pressed elsewhere",
       [](Panel& p) { p.Key(WM_KEYUP, VK_LEFT); }, 0, 40},
      {"an arrow key pressed, the focus gone, then released",
       [](Panel& p) {
         p.Key(WM_KEYDOWN, VK_LEFT);
         SendMessageW(p.Bar(), WM_KILLFOCUS, 0, 0);
         p.Key(WM_KEYUP, VK_LEFT);
       },
       1, 39},
      {"the left button beside the thumb, and two TB_ENDTRACKs",
       [](Panel& p) {
         p.Mouse(WM_LBUTTONDOWN);
         p.Mouse(WM_LBUTTONUP);
         const HWND form = GetParent(p.Bar());
         for (int i = 0; i < 2; ++i) {
           SendMessageW(form, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
                        reinterpret_cast<LPARAM>(p.Bar()));
         }
       },
       2, -1},
      {"the right button",
       [](Panel& p) {
         p.Mouse(WM_RBUTTONDOWN);
         p.Mouse(WM_RBUTTONUP);
       },
       0, 40},
      {"a position set by the program, then the same again",
       [](Panel& p) {
         p.bar.Position = 100;
         p.bar.Position = 100;
       },
       1, 100},
  };
  for (const Case& c : cases) {
    Panel panel;
    c.act(panel);
    EXPECT_EQ(panel.reports, c.reports) << c.what;
    if (c.position >= 0) {
      EXPECT_EQ(panel.bar.Position, c.position) << c.what;
    } else {
      EXPECT_GT(panel.bar.Position, 40) << c.what << ": a page step toward the click";
    }
  }
}
