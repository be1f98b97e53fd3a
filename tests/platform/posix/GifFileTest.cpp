// GIF files as an independent reader (giflib) decodes them: every frame the
// same pixels as the frame written, once the images are laid over each
// other as the disposal says; the colours, delays and the loop extension.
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
      frame->FillSpan(y, x, std::min(x + 2, width), platform::kBlackPixel);
      if (y + 1 < height) frame->FillSpan(y + 1, x, std::min(x + 2, width), platform::kBlackPixel);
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
