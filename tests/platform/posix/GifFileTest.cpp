// GIF files as an independent reader (giflib) decodes them: every frame the
// same pixels as the frame written, once the images are laid over each
// other as the disposal says; the colours, delays and the loop extension;
// each later image the smallest rectangle that changed.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/pure/Exceptions.h"
#include "platform/pure/GifFile.h"
#include "platform/pure/PixelBuffer.h"
#include "tests/support/Files.h"
#include "tests/support/posix/GifReader.h"

using platform::PixelBuffer;

namespace {

std::vector<int> Indices(const PixelBuffer& frame) {
  std::vector<int> indices;
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      indices.push_back(frame.PixelAt(x, y) == platform::kBlackPixel ? 1 : 0);
    }
  }
  return indices;
}

// Frames of noise with `dots` black 2 × 2 squares each, and one frame equal
// to the one before (the smallest change: none).
std::vector<std::unique_ptr<PixelBuffer>> NoiseFrames(int width, int height, int count, int dots) {
  std::mt19937 random(static_cast<unsigned>(width * 7919 + height));
  std::vector<std::unique_ptr<PixelBuffer>> frames;
  for (int i = 0; i < count; ++i) {
    auto frame = std::make_unique<PixelBuffer>(width, height);
    if (i == 2 && !frames.empty()) {
      frames.push_back(std::make_unique<PixelBuffer>(*frames.back()));
      continue;
    }
    for (int k = 0; k < dots; ++k) {
      const int x = std::uniform_int_distribution<int>(0, width - 1)(random);
      const int y = std::uniform_int_distribution<int>(0, height - 1)(random);
      frame->FillBlock(y, std::min(y + 2, height), x, std::min(x + 2, width),
                       platform::kBlackPixel);
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

}  // namespace

TEST(GifFile, GiflibReadsEveryFrameAsItWasWritten) {
  struct Case {
    int width, height, count, dots;
  };
  // One pixel; odd widths and heights, rows that end within a byte; a
  // whole-screen frame whose codes fill the table again and again.
  for (const Case c :
       {Case{1, 1, 4, 1}, Case{13, 5, 7, 6}, Case{201, 199, 16, 800}, Case{1920, 1080, 4, 1901}}) {
    SCOPED_TRACE(std::to_string(c.width) + "×" + std::to_string(c.height));
    const testing_support::TempFolder folder;
    const auto frames = NoiseFrames(c.width, c.height, c.count, c.dots);
    std::vector<const PixelBuffer*> shown;
    for (const auto& frame : frames) shown.push_back(frame.get());
    const std::vector<int> delays = platform::GifDelays(25, c.count);
    platform::WriteGifFile(folder / "x.gif", shown, delays);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"x.gif"});

    const testing_support::Decoded d = testing_support::DecodeGif(folder / "x.gif");
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    ASSERT_EQ(d.colours.size(), 2u);
    EXPECT_EQ((std::vector<int>{d.colours[0].Red, d.colours[0].Green, d.colours[0].Blue}),
              (std::vector<int>{255, 255, 255}));
    EXPECT_EQ((std::vector<int>{d.colours[1].Red, d.colours[1].Green, d.colours[1].Blue}),
              (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(d.loops_for_ever);
    EXPECT_EQ(d.delays, delays);
    EXPECT_EQ(d.disposals, std::vector<int>(c.count, DISPOSE_DO_NOT));
    ASSERT_EQ(d.frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(d.frames[i], Indices(*frames[i])) << "frame " << i;
    }
  }
}

// Each frame after the first holds only the rectangle in which it differs
// from the frame before: the bounds of the changed pixels, however they lie.
TEST(GifFile, EachLaterImageIsTheSmallestRectangleThatChanged) {
  using Area = testing_support::Decoded::Area;
  constexpr int kWidth = 16, kHeight = 9;
  struct Step {
    std::vector<std::pair<int, int>> flipped;  // pixels that change colour
    Area area;
  };
  const Step steps[] = {
      {{}, {0, 0, kWidth, kHeight}},                   // the first: whole
      {{{5, 3}}, {5, 3, 1, 1}},                        // one pixel black
      {{}, {0, 0, 1, 1}},                              // nothing changed: one pixel
      {{{2, 1}, {10, 7}}, {2, 1, 9, 7}},               // two apart: their bounds
      {{{5, 3}, {15, 8}}, {5, 3, 11, 6}},              // one back to white, one in the corner
      {{{0, 0}, {15, 8}}, {0, 0, kWidth, kHeight}},    // both corners: whole again
      {{{0, 8}, {7, 8}, {15, 8}}, {0, 8, kWidth, 1}},  // the last row only
      {{{3, 0}, {3, 4}, {3, 8}}, {3, 0, 1, kHeight}},  // one column only
  };
  std::vector<std::unique_ptr<PixelBuffer>> frames;
  for (const Step& step : steps) {
    auto frame = frames.empty() ? std::make_unique<PixelBuffer>(kWidth, kHeight)
                                : std::make_unique<PixelBuffer>(*frames.back());
    for (const auto& [x, y] : step.flipped) {
      frame->Plot(x, y,
                  frame->PixelAt(x, y) == platform::kBlackPixel ? platform::kWhitePixel
                                                                : platform::kBlackPixel);
    }
    frames.push_back(std::move(frame));
  }
  std::vector<const PixelBuffer*> written;
  for (const auto& frame : frames) written.push_back(frame.get());
  const testing_support::TempFolder folder;
  platform::WriteGifFile(folder / "x.gif", written,
                         platform::GifDelays(40, static_cast<int>(written.size())));
  const testing_support::Decoded d = testing_support::DecodeGif(folder / "x.gif");
  ASSERT_EQ(d.areas.size(), std::size(steps));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Area& a = d.areas[i];
    EXPECT_EQ(a, steps[i].area) << "image " << i << ": " << a.left << "," << a.top << " " << a.width
                                << "×" << a.height;
    EXPECT_EQ(d.frames[i], Indices(*frames[i])) << "frame " << i;
  }
}

TEST(GifFile, AFileThatCannotBeWrittenNamesItAndLeavesNothing) {
  const testing_support::TempFolder folder;
  const PixelBuffer frame(4, 4);
  const std::vector<const PixelBuffer*> frames{&frame};
  try {
    platform::WriteGifFile(folder / "missing/x.gif", frames, {4});
    ADD_FAILURE() << "written";
  } catch (const EFileError& error) {
    EXPECT_NE(std::string(error.what()).find("missing/x.gif"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(folder.Names().empty());
}
