// The window canvas's repaint requests: one in flight at a time, and one
// that could not be made (a full message queue) is made again by the next
// draw, so that playback never stops showing frames.
#include <gtest/gtest.h>

#include <utility>

#include "platform/window/FormCanvas.h"
#include "tests/support/Pixels.h"

TEST(FormCanvas, ARepaintRequestThatFailedIsMadeAgainByTheNextDraw) {
  int requests = 0;
  bool refuse = true;
  TFormCanvas canvas([&] {
    ++requests;
    return !std::exchange(refuse, false);
  });
  const auto frame = testing_support::WhiteBitmap(3, 2);
  canvas.Draw(0, 0, frame.get());
  EXPECT_EQ(requests, 1);
  canvas.Draw(0, 0, frame.get());
  EXPECT_EQ(requests, 2) << "the failed request left none in flight";
  canvas.Draw(0, 0, frame.get());
  EXPECT_EQ(requests, 2) << "one in flight is enough";
  canvas.RepaintDelivered();
  canvas.Draw(0, 0, frame.get());
  EXPECT_EQ(requests, 3);
  EXPECT_EQ(canvas.CopySurface().pixels, frame->SharedPixels());
}
