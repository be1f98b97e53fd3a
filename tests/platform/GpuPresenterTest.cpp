// The presenter's rules, with a graphics card that only records what it is
// asked: which frames go up once, which presents the card shows and which go
// to software, a card that refuses, is lost or comes back, frames taller
// than the card's greatest side, and the texture kept for frames of its size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/pure/PixelBuffer.h"
#include "platform/window/GpuPresenter.h"

using platform::GpuPresenter;
using platform::GraphicsCard;
using platform::LayerPlace;
using platform::PixelBuffer;
using platform::PresentChoice;

namespace {

// Stands in for the graphics card: a test sets the public fields that decide its answers, and each
// recorded call leaves a count or its arguments behind. It keeps no pixels, so the tests can check
// layers, sizes and order, but not the bytes that went up.
class RecordingCard : public GraphicsCard {
 public:
  bool has_context = true;
  bool refuses_texture = false;
  bool has_memory = true;  // found at the first present
  int greatest_side = 4096;
  int greatest_layers = 256;

  int creates = 0;
  int holds = 0;
  int held_layers = -1;  // the layers of the last Hold, -1 before any
  int texel_width = 0;
  int texel_rows = 0;
  // Grows over the card's whole life and is not emptied by a new Hold, so frames that go up twice
  // stand here twice.
  std::vector<int> uploaded;  // layers, in order
  int upload_rows = 0;
  int upload_rest = 0;
  std::vector<int> shown;  // layers shown
  LayerPlace last_place{};
  int in_software = 0;
  int cleared = 0;
  int paints_asked = 0;

  bool Create() override {
    ++creates;
    return has_context;
  }
  int GreatestSide() override { return greatest_side; }
  int GreatestLayers() override { return greatest_layers; }
  // The arguments are recorded before the answer, so a refused Hold still counts. Zero layers
  // succeed even on a card that refuses textures, since there is nothing to store.
  bool Hold(int width, int rows, int layers) override {
    ++holds;
    held_layers = layers;
    texel_width = width;
    texel_rows = rows;
    return layers == 0 || !refuses_texture;
  }
  void Upload(int layer, const std::uint8_t*, int, int rows, int rest) override {
    uploaded.push_back(layer);
    upload_rows = rows;
    upload_rest = rest;
  }
  bool Held() override { return has_memory; }
  void Show(int layer, const LayerPlace& place, std::uint32_t) override {
    shown.push_back(layer);
    last_place = place;
  }
  void Clear(std::uint32_t) override { ++cleared; }
  void PresentInSoftware(const TFormCanvas::Surface&) override { ++in_software; }
  void RequestPaint() override { ++paints_asked; }
  void MeasureNextPresent() override {}
};

// Keeps the buffers alive for the test. Prepared() copies the list but shares the buffers, so a
// frame presented later is the very object the presenter was given.
struct Frames {
  std::vector<std::shared_ptr<const PixelBuffer>> held;
  TFormCanvas::Frames Prepared() const { return held; }
};

// Makes a separate buffer for each frame, so two frames of one size are still different frames to
// the presenter.
Frames OneBitFrames(int count, int width, int height) {
  Frames frames;
  for (int k = 0; k < count; ++k)
    frames.held.push_back(std::make_shared<PixelBuffer>(width, height));
  return frames;
}

TFormCanvas::Surface SurfaceOf(const std::shared_ptr<const PixelBuffer>& pixels, int x = 0,
                               int y = 0) {
  TFormCanvas::Surface surface;
  surface.pixels = pixels;
  surface.x = x;
  surface.y = y;
  return surface;
}

}  // namespace

TEST(GpuPresenter, EachPreparedFrameGoesUpOnceAndAPresentOnlyChoosesItsLayer) {
  RecordingCard card;
  GpuPresenter presenter(card, PresentChoice::Forced::kGpu);
  const Frames frames = OneBitFrames(3, 20, 7);
  presenter.Prepare(frames.Prepared());
  EXPECT_EQ(card.held_layers, 3);
  EXPECT_EQ(card.texel_width, static_cast<int>(frames.held[0]->BitStride())) << "a row's bytes";
  EXPECT_EQ(card.uploaded, (std::vector<int>{0, 1, 2}));
  // The order goes back and repeats layer 2, so a presenter that merely counted upwards, or sent a
  // frame up on showing it, would fail the checks below.
  for (int k : {2, 0, 2, 1}) presenter.Present(SurfaceOf(frames.held[k], 5, 6), 0);
  EXPECT_EQ(card.shown, (std::vector<int>{2, 0, 2, 1}));
  EXPECT_EQ(card.uploaded.size(), 3U) << "nothing goes up again to be shown";
  EXPECT_EQ(card.last_place.x, 5);
  EXPECT_EQ(card.last_place.y, 6);
  EXPECT_EQ(card.in_software, 0);
  EXPECT_EQ(card.creates, 1);
}

// Each row spoils one condition for using the card, and all three presents must then reach
// software with nothing shown.
TEST(GpuPresenter, WhatTheCardDoesNotHoldIsPresentedInSoftware) {
  struct Case {
    std::string what;
    bool has_context;
    bool refuses_texture;
    bool has_memory;
    int greatest_layers;
    PresentChoice::Forced forced;
    int greatest_side = 4096;
  };
  const std::vector<Case> cases = {
      {"no context", false, false, true, 256, PresentChoice::Forced::kNone},
      {"too many layers", true, false, true, 2, PresentChoice::Forced::kNone},
      {"the texture refused", true, true, true, 256, PresentChoice::Forced::kGpu},
      {"no memory for the texture", true, false, false, 256, PresentChoice::Forced::kGpu},
      {"software asked for", true, false, true, 256, PresentChoice::Forced::kSoftware},
      {"no side at all (the context not current)", true, false, true, 256,
       PresentChoice::Forced::kGpu, 0},
  };
  for (const Case& c : cases) {
    RecordingCard card;
    card.has_context = c.has_context;
    card.refuses_texture = c.refuses_texture;
    card.has_memory = c.has_memory;
    // The limit of 2 is one short of the three frames prepared below; 256 leaves ample room.
    card.greatest_layers = c.greatest_layers;
    card.greatest_side = c.greatest_side;
    GpuPresenter presenter(card, c.forced);
    const Frames frames = OneBitFrames(3, 16, 4);
    presenter.Prepare(frames.Prepared());
    // In the row without memory, Hold accepts the frames and only Held() says no, so the fall to
    // software has to work as late as the present.
    for (int k = 0; k < 3; ++k) presenter.Present(SurfaceOf(frames.held[k]), 0);
    EXPECT_TRUE(card.shown.empty()) << c.what;
    EXPECT_EQ(card.in_software, 3) << c.what;
  }
}

TEST(GpuPresenter, AFrameNotPreparedOrInColourOrNoFrameAtAllIsNotTheCards) {
  RecordingCard card;
  GpuPresenter presenter(card, PresentChoice::Forced::kGpu);
  const Frames frames = OneBitFrames(2, 16, 4);
  presenter.Prepare(frames.Prepared());
  // A new buffer with the size of the prepared ones: the presenter has to know its frames by the
  // buffer, not by their measurements.
  presenter.Present(SurfaceOf(std::make_shared<PixelBuffer>(16, 4)), 0);
  EXPECT_EQ(card.in_software, 1) << "a frame of the same size that was not prepared";
  // A surface without pixels is answered with Clear, not with a software present.
  presenter.Present({}, 0x123456);
  EXPECT_EQ(card.cleared, 1);

  RecordingCard colour_card;
  GpuPresenter colour(colour_card, PresentChoice::Forced::kGpu);
  Frames coloured;
  coloured.held.push_back(std::make_shared<PixelBuffer>(16, 4, PixelBuffer::Depth::kThirtyTwoBits));
  // The card is forced and the very same buffer is prepared and presented, so the colour depth
  // alone keeps it off the card.
  colour.Prepare(coloured.Prepared());
  EXPECT_TRUE(colour_card.uploaded.empty());
  colour.Present(SurfaceOf(coloured.held[0]), 0);
  EXPECT_EQ(colour_card.in_software, 1);
}

TEST(GpuPresenter, ALostCardSendsTheFramesToSoftwareAndTheyGoUpAgainWhenItIsBack) {
  RecordingCard card;
  GpuPresenter presenter(card, PresentChoice::Forced::kNone);
  const Frames frames = OneBitFrames(2, 16, 4);
  presenter.Prepare(frames.Prepared());
  presenter.Lost();
  EXPECT_EQ(card.paints_asked, 1) << "the window shows its frame at once, in software";
  presenter.Present(SurfaceOf(frames.held[1]), 0);
  EXPECT_EQ(card.in_software, 1);
  EXPECT_TRUE(card.shown.empty());
  presenter.Restored();
  // The first pair comes from Prepare, the second from Restored. The test does not hand the frames
  // over again, so the presenter must keep them through the loss.
  EXPECT_EQ(card.uploaded, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(card.paints_asked, 2);
  presenter.Present(SurfaceOf(frames.held[1]), 0);
  EXPECT_EQ(card.shown, (std::vector<int>{1}));
}

// A rebuild of the same size goes into the texture the card holds; frames
// of another size or number, or a card back from being lost, need a new one.
TEST(GpuPresenter, FramesOfTheTexturesSizeGoIntoTheTextureHeld) {
  RecordingCard card;
  GpuPresenter presenter(card, PresentChoice::Forced::kGpu);
  const Frames first = OneBitFrames(3, 20, 7);
  presenter.Prepare(first.Prepared());
  // Equal in size but new buffers: the texture stays, so Hold is not called again, yet all three
  // layers must be filled anew. Presenting again.held[2] then checks that the layers are matched
  // to the new frames.
  const Frames again = OneBitFrames(3, 20, 7);
  presenter.Prepare(again.Prepared());
  EXPECT_EQ(card.holds, 1);
  EXPECT_EQ(card.uploaded, (std::vector<int>{0, 1, 2, 0, 1, 2}));
  presenter.Present(SurfaceOf(again.held[2]), 0);
  EXPECT_EQ(card.shown, (std::vector<int>{2}));

  struct Case {
    std::string what;
    int count, width, height;
  };
  // Each case changes one thing from the one before: 3 frames to 4, width 20 to 40, height 7 to 8.
  // The order matters, because each is compared with the texture the previous case left.
  for (const Case& c :
       std::vector<Case>{{"more frames", 4, 20, 7}, {"wider", 4, 40, 7}, {"taller", 4, 40, 8}}) {
    const int holds = card.holds;
    const Frames other = OneBitFrames(c.count, c.width, c.height);
    presenter.Prepare(other.Prepared());
    EXPECT_EQ(card.holds, holds + 1) << c.what;
    EXPECT_EQ(card.held_layers, c.count) << c.what;
  }

  // Goes back to three frames of 20 × 7, which themselves need a new texture after the 40 × 8
  // ones, so the count is read only afterwards. The one further Hold is then due to the loss
  // alone.
  presenter.Prepare(again.Prepared());
  const int holds = card.holds;
  presenter.Lost();
  presenter.Restored();
  EXPECT_EQ(card.holds, holds + 1) << "the texture went with the lost context";
}

TEST(GpuPresenter, FramesTallerThanTheGreatestSideStandSeveralRowsToATexelRow) {
  RecordingCard card;
  card.greatest_side = 12;
  GpuPresenter presenter(card, PresentChoice::Forced::kGpu);
  // With a side of 12, two rows to a texel row would need 13 texel rows, one too many. Three need
  // 9, and their 3 × 4 = 12 bytes just fit the width.
  const Frames frames = OneBitFrames(1, 16, 25);  // 3 rows to a texel row
  const int stride = static_cast<int>(frames.held[0]->BitStride());
  ASSERT_EQ(stride, 4);
  presenter.Prepare(frames.Prepared());
  EXPECT_EQ(card.texel_width, 3 * stride);
  EXPECT_EQ(card.texel_rows, 9);
  EXPECT_EQ(card.upload_rows, 8) << "25 rows: 8 texel rows of 3, and one of 1";
  // The 8 full texel rows take 24 of the 25 rows. The last row goes up as a rest counted in bytes,
  // one stride of 4, not as a full texel row.
  EXPECT_EQ(card.upload_rest, stride);
  presenter.Present(SurfaceOf(frames.held[0]), 0);
  // Showing needs both numbers to find a row again: row 10 stands in texel row 10 / 3 = 3,
  // starting at byte (10 % 3) × 4 = 4.
  EXPECT_EQ(card.last_place.rows, 3);
  EXPECT_EQ(card.last_place.stride, stride);

  RecordingCard narrow;
  // At one bit a pixel, 64 pixels take 8 bytes, and a texel row must hold at least one whole row.
  // Stacking rows only makes it wider, so no arrangement fits a side of 4.
  narrow.greatest_side = 4;
  GpuPresenter refused(narrow, PresentChoice::Forced::kGpu);
  const Frames wide = OneBitFrames(1, 64, 20);  // a row wider than the card's side
  refused.Prepare(wide.Prepared());
  refused.Present(SurfaceOf(wide.held[0]), 0);
  EXPECT_EQ(narrow.in_software, 1);
}
