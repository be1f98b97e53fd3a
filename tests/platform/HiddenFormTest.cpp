// A hidden window, hidden by the program or closed, comes back showing its
// background, not the frame it showed when it hid.
#include <gtest/gtest.h>

#include <functional>

#include "platform/pure/Bitmap.h"
#include "platform/pure/Canvas.h"
#include "platform/pure/PixelBuffer.h"
#include "platform/window/Form.h"
#include "platform/window/FormCanvas.h"
#include "platform/window/TestInput.h"
#include "tests/support/FakeTime.h"

using platform::test_input::ShownPixel;

namespace {

// The two ways a window hides: by the program's hand, and by a close.
struct Way {
  const char* what;
  std::function<void(TForm&)> hide;
};
const Way kWaysToHide[] = {{"hidden", [](TForm& form) { form.Visible = false; }},
                           {"closed", [](TForm& form) { form.Close(); }}};

}  // namespace

TEST(HiddenForm, ComesBackShowingItsBackgroundNotItsLastFrame) {
  TBitmap frame;
  frame.Width = 40;
  frame.Height = 30;
  frame.Canvas->Brush->Color = clBlack;
  frame.Canvas->Rectangle(0, 0, 40, 30);
  for (const Way& way : kWaysToHide) {
    TForm form;
    form.ClientWidth = 40;
    form.ClientHeight = 30;
    form.Color = clWhite;
    form.Show();
    form.Canvas->Lock();
    form.Canvas->Draw(0, 0, &frame);
    form.Canvas->Unlock();
    ASSERT_EQ(ShownPixel(form, 20, 15), 0x000000u) << way.what << ": the frame on show";
    way.hide(form);
    ASSERT_FALSE(form.Visible) << way.what;
    form.Show();
    EXPECT_EQ(ShownPixel(form, 20, 15), 0xFFFFFFu) << way.what << ": the background again";
  }
}

// Hidden or closed in full screen, a window leaves it: shown again, it has
// the size it had before full screen.
TEST(HiddenForm, LeavesFullScreenAndComesBackAsItWasBefore) {
  const platform::test_input::ScreenSize screen = platform::test_input::ScreenOf(TForm());
  for (const Way& way : kWaysToHide) {
    TForm form;
    form.ClientWidth = 120;
    form.ClientHeight = 80;
    form.Show();
    ASSERT_TRUE(testing_support::Eventually([&] { return form.ClientWidth == 120; })) << way.what;
    form.FullScreen = true;
    ASSERT_TRUE(testing_support::Eventually([&] { return form.ClientWidth == screen.width; }))
        << way.what << ": in full screen";
    way.hide(form);
    EXPECT_FALSE(form.FullScreen) << way.what;
    form.Show();
    EXPECT_TRUE(testing_support::Eventually([&] {
      return form.ClientWidth == 120 && form.ClientHeight == 80;
    })) << way.what
        << ": " << form.ClientWidth << " × " << form.ClientHeight;
  }
}

// A hidden window's new size is no resize: nothing is rebuilt for a window
// nobody sees, and the one that shows it reads the size it is shown at. A
// size the shown window takes is one.
TEST(HiddenForm, ANewSizeWhileHiddenIsNoResizeAndTheShownWindowsIsOne) {
  TForm form;
  int resizes = 0;
  form.OnResize = [&](TObject*) { ++resizes; };
  form.ClientWidth = 120;
  form.ClientHeight = 80;
  form.Show();
  ASSERT_TRUE(testing_support::Eventually([&] { return form.ClientWidth == 120; }));
  form.Visible = false;
  resizes = 0;
  form.ClientWidth = 150;
  form.ClientHeight = 90;
  form.Show();
  ASSERT_TRUE(testing_support::Eventually([&] { return form.ClientWidth == 150; }));
  // The shown window's own resize comes after any word of the hidden one's.
  form.ClientWidth = 170;
  ASSERT_TRUE(testing_support::Eventually([&] { return resizes > 0; })) << "resized while shown";
  EXPECT_EQ(resizes, 1) << "resized while hidden, then shown, then resized";
}
