// The video window's state after creation and the frame sequence's build:
// sizes, centre, count changes, empty slots and failing allocations.
#include <gtest/gtest.h>

#include "platform/pure/Exceptions.h"
#include "tests/support/Pixels.h"
#include "tests/support/VideoFixture.h"
#include "video/Videofenster.h"

using testing_support::FailAllocationsAfter;

// Adds nothing to the shared fixture; deriving only gives these tests a suite name of their own.
class Sequenz : public testing_support::VideoFixture {};

// Tests below build on these defaults: 16 frames of 200 × 200 unless they set something else
// first.
TEST_F(Sequenz, WindowAfterCreation) {
  EXPECT_EQ(Form2->Bildanzahl, 16);
  EXPECT_EQ(Form2->ClientWidth, 200);
  EXPECT_EQ(Form2->ClientHeight, 200);
  EXPECT_TRUE(Form2->DoubleBuffered);
  EXPECT_FALSE(Form2->Visible);
  EXPECT_EQ(Form2->Sequenz, nullptr);
  EXPECT_EQ(Form2->Caption, std::string("Ondrava"));
  EXPECT_EQ(Form2->Color, clBtnFace);
  EXPECT_EQ(Form2->BorderIcons, TBorderIcons() << biSystemMenu << biMaximize);
}

// The window starts hidden, so its being visible afterwards is an effect of Create itself.
TEST_F(Sequenz, BuildShowsTheWindowAndMakesFramesOfTheClientSize) {
  auto s = TBildSequenz::Create<TFlussspirale>();
  EXPECT_TRUE(Form2->Visible);
  ASSERT_EQ(s->Bilder.size(), 16u);
  for (const auto& bild : s->Bilder) {
    EXPECT_EQ(bild->Width, 200);
    EXPECT_EQ(bild->Height, 200);
  }
  EXPECT_EQ(s->MitteX, 100);
  EXPECT_EQ(s->MitteY, 100);
}

// 199 / 2 = 99.5 is the telling case: rounding to nearest would give 100, cutting off gives 99.
TEST_F(Sequenz, CentreRoundsDown) {
  Form2->ClientWidth = 201;
  Form2->ClientHeight = 199;
  auto s = TBildSequenz::Create<TFlussspirale>();
  EXPECT_EQ(s->Breite, 201);
  EXPECT_EQ(s->Hoehe, 199);
  EXPECT_EQ(s->MitteX, 100);
  EXPECT_EQ(s->MitteY, 99);
}

TEST_F(Sequenz, RebuildWithANewCountReplacesEveryFrame) {
  Form2->Sequenz = TBildSequenz::Create<TFlussspirale>();
  std::vector<const TBitmap*> old;
  for (const auto& bild : Form2->Sequenz->Bilder) old.push_back(bild.get());
  const std::size_t live_before = platform::LivePixelBytes();

  Form2->Sequenz->SetBildanzahl(4);
  EXPECT_EQ(Form2->Bildanzahl, 4);
  ASSERT_EQ(Form2->Sequenz->Bilder.size(), 4u);
  // Sixteen equal frames became four, a quarter of the bytes; any old frame still held would push
  // the total above that.
  EXPECT_EQ(platform::LivePixelBytes(), live_before / 4) << "the old frames are released";
  Form2->Sequenz->SetBildanzahl(40);
  EXPECT_EQ(Form2->Sequenz->Bilder.size(), 40u);
  // With 40 frames the last valid index is 39; an index equal to the count yields null instead of
  // reading past the end.
  EXPECT_EQ(Form2->Sequenz->GetBild(40), nullptr);
  EXPECT_NE(Form2->Sequenz->GetBild(39), nullptr);
}

TEST_F(Sequenz, GetBildOnAnEmptySequenceGivesNone) {
  auto s = TBildSequenz::Create<TFlussspirale>();
  s->Bilder.clear();
  EXPECT_EQ(s->GetBild(0), nullptr);
}

TEST_F(Sequenz, ZeroSizedClientAreaGivesFramesWithoutPixels) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 200}, {200, 0}, {1, 1}}) {
    Form2->ClientWidth = w;
    Form2->ClientHeight = h;
    std::unique_ptr<TFlussspirale> s;
    ASSERT_NO_THROW(s = TBildSequenz::Create<TFlussspirale>()) << w << " × " << h;
    ASSERT_EQ(s->Bilder.size(), 16u);
    EXPECT_EQ(s->Breite, Form2->ClientWidth);
    // A frame with no area carries no pixel buffer at all: 0 × 200 and 200 × 0 expect null, while
    // 1 × 1 is the smallest size that has one.
    EXPECT_EQ(s->GetBild(0)->SharedPixels() != nullptr, w * h > 0);
  }
}

TEST_F(Sequenz, FailedConstructionIsDiscardedAndThePreviousSequenceStays) {
  Form2->Sequenz = TBildSequenz::Create<TFlussspirale>();
  TBildSequenz* const previous = Form2->Sequenz.get();
  const std::size_t live_before = platform::LivePixelBytes();
  // Five allocations succeed and the sixth throws, in the middle of the sixteen frames.
  FailAllocationsAfter(5);
  // Create throws before the assignment takes place, so Form2->Sequenz still owns the earlier
  // sequence.
  EXPECT_THROW(Form2->Sequenz = TBildSequenz::Create<TFlussspirale>(), EOutOfResources);
  EXPECT_EQ(Form2->Sequenz.get(), previous);
  EXPECT_EQ(previous->Bilder.size(), 16u);
  EXPECT_EQ(platform::LivePixelBytes(), live_before) << "the half-built frames are released";
}

TEST_F(Sequenz, FailedRebuildKeepsTheFramesMadeSoFarAndLeavesTheRestEmpty) {
  Form2->Sequenz = TBildSequenz::Create<TFlussspirale>();
  // Unlike a failed Create, a failed Berechnen works on the current sequence, so its old frames
  // are lost: slots 0 to 2 hold new frames, 3 to 15 are null, and the vector keeps its 16 entries.
  FailAllocationsAfter(3);
  EXPECT_THROW(Form2->Sequenz->Berechnen(), EOutOfResources);
  TBildSequenz& s = *Form2->Sequenz;
  ASSERT_EQ(s.Bilder.size(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.GetBild(i) != nullptr, i < 3) << i;
  // Row 100 passes through the centre of the 200-pixel-high frame.
  EXPECT_EQ(testing_support::Picture(*s.GetBild(0))[100], std::string(200, '.'))
      << "blank: the pattern is drawn only after all frames exist";
}

// A window that keeps frames on the graphics card takes them there once,
// finished: every build hands over its frames as drawn, a failed one none.
TEST_F(Sequenz, EveryBuildHandsItsFinishedFramesToTheWindowOnce) {
  std::vector<TFormCanvas::Frames> prepared;
  std::vector<int> black_in_first;
  Form2->Canvas->SetPreparer([&](TFormCanvas::Frames frames) {
    const platform::PixelBuffer& first = *frames.front();
    // Counted inside the callback, so the number reflects the pixels at the moment of handover; a
    // count after the build could not tell whether drawing came later.
    int black = 0;
    for (int y = 0; y < first.Height(); ++y) {
      for (int x = 0; x < first.Width(); ++x) black += first.PixelAt(x, y) == platform::kBlackPixel;
    }
    black_in_first.push_back(black);
    prepared.push_back(std::move(frames));
  });
  Form2->Sequenz = TBildSequenz::Create<TFlussspirale>();
  Form2->Sequenz->SetBildanzahl(4);
  ASSERT_EQ(prepared.size(), 2u);
  ASSERT_EQ(prepared[1].size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // Compares buffer pointers, not contents: the window receives the very buffers the sequence
    // holds, in frame order.
    EXPECT_EQ(prepared[1][i], Form2->Sequenz->GetBild(i)->SharedPixels()) << i;
  }
  EXPECT_GT(black_in_first[0], 100) << "drawn before they are handed over";
  EXPECT_GT(black_in_first[1], 100);
  // The third of sixteen allocations fails, so the preparer is not called and the count of
  // handovers stays at two.
  FailAllocationsAfter(2);
  EXPECT_THROW(Form2->Sequenz->SetBildanzahl(16), EOutOfResources);
  EXPECT_EQ(prepared.size(), 2u);
  // The lambda refers to this test's local vectors, so it must be removed before they go out of
  // scope.
  Form2->Canvas->SetPreparer(nullptr);
}
