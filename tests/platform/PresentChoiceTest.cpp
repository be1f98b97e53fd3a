// The page's choice between WebGL2 and the 2D canvas, fed with presents'
// costs as the page measured them in headless Chromium: with its software
// compositing (WebGL2 read back on the page's thread) and on SwiftShader's
// GPU path, at 200 × 200 and at a phone's 1435 × 3119, at full speed and with
// the processor four times slower.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/window/PresentChoice.h"

using platform::PresentChoice;
using platform::PresentPath;

namespace {

// Sizes are given to the choice as numbers of pixels, here 40,000 and 4,475,765, not as width and
// height.
constexpr std::int64_t kSmall = 200 * 200;
constexpr std::int64_t kPhone = 1435 * 3119;

// Presents `count` times on whatever path the choice gives, each costing
// what `cost` says for that path.
void Present(PresentChoice& choice, int count, double webgl_ms, double canvas_ms) {
  // The count is only an upper bound, as the loop ends once the choice is made. The path is asked
  // before every present because the choice may change it between two costs.
  for (int k = 0; k < count && choice.Measuring(); ++k) {
    choice.Measured(choice.Path() == PresentPath::kGpu ? webgl_ms : canvas_ms);
  }
}

// Enough for both paths in turn, each with its left-out presents and then its measured ones.
constexpr int kEnough = 2 * (PresentChoice::kLeftOut + PresentChoice::kMeasured);

struct Measured {
  const char* where;
  double webgl_ms;
  double canvas_ms;
  PresentPath chosen;
};
// GoogleTest finds this by the argument's type and names a failing case by its description instead
// of dumping the struct's bytes.
void PrintTo(const Measured& measured, std::ostream* out) { *out << measured.where; }

}  // namespace

class PresentChoiceByCost : public testing::TestWithParam<Measured> {};

TEST_P(PresentChoiceByCost, TheCheaperWayStaysAndWebGlWhereItIsClose) {
  const Measured& measured = GetParam();
  PresentChoice choice(PresentChoice::Forced::kNone);
  choice.FramesOfSize(kPhone);
  EXPECT_EQ(choice.Path(), PresentPath::kGpu) << "WebGL2 is tried first";
  Present(choice, kEnough, measured.webgl_ms, measured.canvas_ms);
  EXPECT_FALSE(choice.Measuring()) << measured.where;
  EXPECT_EQ(choice.Path(), measured.chosen) << measured.where;
}

// The last row is the close one: the canvas is cheaper, 1.8 against 2.0, and WebGL2 still stays.
// At 1.7 against 0.6 the gap is wide enough to change over.
INSTANTIATE_TEST_SUITE_P(
    HeadlessChromium, PresentChoiceByCost,
    testing::Values(
        Measured{"software compositing, a phone", 42.3, 5.6, PresentPath::kSoftware},
        Measured{"software compositing, 200 × 200", 1.7, 0.6, PresentPath::kSoftware},
        Measured{"the GPU path, a phone", 0.6, 3.1, PresentPath::kGpu},
        Measured{"the GPU path, a phone, four times slower", 2.0, 21.0, PresentPath::kGpu},
        Measured{"the GPU path, 200 × 200, four times slower", 2.0, 1.8, PresentPath::kGpu}));

TEST(PresentChoice, ClearlyCheapWebGlIsKeptWithoutTryingTheCanvas) {
  PresentChoice choice(PresentChoice::Forced::kNone);
  choice.FramesOfSize(kSmall);
  bool tried_canvas = false;
  for (int k = 0; k < kEnough && choice.Measuring(); ++k) {
    // Asked before the cost is handed in, since that cost may already move the choice to another
    // path. The cost is the same for either path, so only this flag would show that the canvas was
    // tried.
    tried_canvas = tried_canvas || choice.Path() == PresentPath::kSoftware;
    choice.Measured(0.6);
  }
  EXPECT_FALSE(tried_canvas);
  EXPECT_EQ(choice.Path(), PresentPath::kGpu);
}

TEST(PresentChoice, ThePresentsThatSetUpAPathDoNotCount) {
  PresentChoice choice(PresentChoice::Forced::kNone);
  choice.FramesOfSize(kPhone);
  // A first present that makes the canvas and its texture costs far more.
  for (int k = 0; k < PresentChoice::kLeftOut; ++k) choice.Measured(500.0);
  // Exactly one path's worth of presents in all: the choice must be settled by these costs of 0.5
  // alone, with the 500.0 before them ignored and no turn for the canvas.
  for (int k = 0; k < PresentChoice::kMeasured; ++k) choice.Measured(0.5);
  EXPECT_FALSE(choice.Measuring());
  EXPECT_EQ(choice.Path(), PresentPath::kGpu);
}

TEST(PresentChoice, FramesOfFourTimesThePixelsAreMeasuredAgain) {
  PresentChoice choice(PresentChoice::Forced::kNone);
  choice.FramesOfSize(kSmall);
  Present(choice, kEnough, 1.7, 0.6);
  ASSERT_EQ(choice.Path(), PresentPath::kSoftware);
  // 159,999 pixels, one short of four times the 40,000 the choice was made at.
  choice.FramesOfSize(kSmall * 4 - 1);
  EXPECT_FALSE(choice.Measuring()) << "under four times: as decided";
  EXPECT_FALSE(choice.MayUseGpu()) << "and the frames stay off the graphics card";
  // 160,000 pixels reopen the choice. The comparison is still with the size that was measured, not
  // with the 159,999 seen in between, or this step would be far too small.
  choice.FramesOfSize(kSmall * 4);
  EXPECT_TRUE(choice.Measuring());
  EXPECT_TRUE(choice.MayUseGpu());
  Present(choice, kEnough, 2.0, 8.0);
  EXPECT_EQ(choice.Path(), PresentPath::kGpu);
}

TEST(PresentChoice, ALostContextShowsTheCanvasUntilItIsBack) {
  PresentChoice choice(PresentChoice::Forced::kNone);
  choice.FramesOfSize(kPhone);
  Present(choice, kEnough, 0.6, 3.1);
  // The loss covers the earlier decision without erasing it: Path() turns to software and returns
  // to WebGL2 after GpuBack with no new cost handed in.
  choice.GpuLost();
  EXPECT_EQ(choice.Path(), PresentPath::kSoftware);
  EXPECT_TRUE(choice.GpuLostNow());
  choice.GpuBack();
  EXPECT_EQ(choice.Path(), PresentPath::kGpu);
}

TEST(PresentChoice, ALossWhileMeasuringMeasuresAgainOnceTheContextIsBack) {
  PresentChoice choice(PresentChoice::Forced::kNone);
  choice.FramesOfSize(kPhone);
  // Stops one present short of finishing WebGL2's turn, so the loss falls while costs of 9.0 are
  // gathered but nothing is decided.
  for (int k = 0; k < PresentChoice::kLeftOut + PresentChoice::kMeasured - 1; ++k)
    choice.Measured(9.0);
  choice.GpuLost();
  EXPECT_FALSE(choice.Measuring()) << "not while lost";
  // A cost that arrives while the context is lost must not count either. Kept costs of 9.0 would
  // speak for the canvas at 3.1, whereas the fresh 0.6 speaks for WebGL2.
  choice.Measured(9.0);
  choice.GpuBack();
  Present(choice, kEnough, 0.6, 3.1);
  EXPECT_EQ(choice.Path(), PresentPath::kGpu) << "the costs before the loss are gone";
}

TEST(PresentChoice, WithoutWebGlOrWithTheFramesRefusedTheCanvasForGood) {
  PresentChoice choice(PresentChoice::Forced::kNone);
  choice.GpuFailed();
  choice.FramesOfSize(kPhone);
  EXPECT_EQ(choice.Path(), PresentPath::kSoftware);
  EXPECT_FALSE(choice.Measuring());
  EXPECT_FALSE(choice.MayUseGpu());
  // Four times the pixels would reopen a measured choice, but must not bring back a card that has
  // failed.
  choice.FramesOfSize(kPhone * 4);
  EXPECT_EQ(choice.Path(), PresentPath::kSoftware);
}

TEST(PresentChoice, APageThatChoseItsWayKeepsItAndMeasuresNothing) {
  PresentChoice webgl(PresentChoice::Forced::kGpu);
  webgl.FramesOfSize(kPhone);
  EXPECT_FALSE(webgl.Measuring());
  // Measuring() is already false, so the helper returns without handing in any of these costs,
  // which would favour the canvas.
  Present(webgl, kEnough, 42.3, 5.6);
  EXPECT_EQ(webgl.Path(), PresentPath::kGpu);
  EXPECT_TRUE(webgl.MayUseGpu());

  PresentChoice canvas(PresentChoice::Forced::kSoftware);
  canvas.FramesOfSize(kPhone);
  EXPECT_FALSE(canvas.Measuring());
  EXPECT_EQ(canvas.Path(), PresentPath::kSoftware);
  EXPECT_FALSE(canvas.MayUseGpu());
}
