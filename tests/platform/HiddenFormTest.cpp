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

using platform::test_input::ShownPixel;

TEST(HiddenForm, ComesBackShowingItsBackgroundNotItsLastFrame) {
  TBitmap frame;
  frame.Width = 40;
  frame.Height = 30;
  frame.Canvas->Brush->Color = clBlack;
  frame.Canvas->Rectangle(0, 0, 40, 30);
  struct Way {
    const char* what;
    std::function<void(TForm&)> hide;
  };
  for (const Way& way : {Way{"hidden", [](TForm& form) { form.Visible = false; }},
                         Way{"closed", [](TForm& form) { form.Close(); }}}) {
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
