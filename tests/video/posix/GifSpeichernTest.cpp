// A GIF saved from the program as giflib reads it: every frame equal to the
// BMP file the same save writes, the delays from the clock's delay, and the
// loop for ever; and a disk that fills while the GIF is written.
#include <gtest/gtest.h>

#include "platform/window/Events.h"
#include "tests/support/Files.h"
#include "tests/support/VideoFixture.h"
#include "tests/support/posix/GifReader.h"
#include "video/Videofenster.h"

namespace {

// The palette indices of a BMP file of 32 bits per pixel: 1 black, 0 white.
std::vector<int> IndicesOfBmp(const std::string& path) {
  const std::vector<unsigned char> b = testing_support::ReadFile(path);
  const int width = b[18] | b[19] << 8, height = b[22] | b[23] << 8;
  std::vector<int> indices;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = 54 + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
      indices.push_back(b[at] == 0 && b[at + 1] == 0 && b[at + 2] == 0 ? 1 : 0);
    }
  }
  return indices;
}

}  // namespace

class GifSpeichern : public testing_support::VideoFixture {};

TEST_F(GifSpeichern, EveryFrameAsTheBmpFilesOfTheSameSaveShowIt) {
  const testing_support::TempFolder folder;
  Form2->Bildanzahl = 16;
  Form2->Sequenz = TBildSequenz::Create<TFlussstarnoise>();
  for (const int type : {1, 2}) {
    platform::SetSaveDialogAnswer([&, type](const platform::SaveDialogRequest&) {
      return std::optional<platform::SaveDialogChoice>({folder / "stern", type});
    });
    Form2->Sequenz->Speichern([] {});
  }
  const testing_support::Decoded gif = testing_support::DecodeGif(folder / "stern.gif");
  EXPECT_EQ(gif.width, 200);
  EXPECT_EQ(gif.height, 200);
  EXPECT_TRUE(gif.loops_for_ever);
  EXPECT_EQ(gif.delays, std::vector<int>(16, 4)) << "40 ms";
  ASSERT_EQ(gif.frames.size(), 16u);
  for (int k = 1; k <= 16; ++k) {
    const std::string bmp =
        folder / ("stern" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".bmp");
    EXPECT_EQ(gif.frames[k - 1], IndicesOfBmp(bmp)) << "frame " << k;
  }
}

// The GIF is given up whole: the error names it, the GIF saved before under
// that name stays as it was, no part of the new one is left, and playback
// stays stopped.
TEST_F(GifSpeichern, ADiskThatFillsMidwayLeavesTheGifBeforeAndNoPartOfTheNewOne) {
  testing_support::TempFolder folder;
  if (!folder.MountSmallFileSystem(64 * 1024))
    GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  Form2->ClientWidth = 60;
  Form2->ClientHeight = 40;
  Form2->Bildanzahl = 4;
  Form2->Sequenz = TBildSequenz::Create<TFlussflicker>();
  platform::SetSaveDialogAnswer([&](const platform::SaveDialogRequest&) {
    return std::optional<platform::SaveDialogChoice>({folder / "x", 2});
  });
  Form2->Sequenz->Speichern([] {});
  const std::vector<unsigned char> before = testing_support::ReadFile(folder / "x.gif");
  Form2->ClientWidth = 1400;
  Form2->ClientHeight = 1000;
  Form2->Bildanzahl = 16;
  Form2->Sequenz = TBildSequenz::Create<TFlussflicker>();  // a GIF of about 270 KB
  bool danach = false;
  testing_support::MessageLog().clear();
  platform::Dispatch([&danach] { Form2->Sequenz->Speichern([&danach] { danach = true; }); });
  platform::SetSaveDialogAnswer(nullptr);
  EXPECT_FALSE(danach);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"x.gif"}) << "no temporary left";
  EXPECT_EQ(testing_support::ReadFile(folder / "x.gif"), before);
  ASSERT_EQ(testing_support::MessageLog().size(), 1u);
  EXPECT_EQ(testing_support::MessageLog()[0].kind, TMessageKind::Error);
  EXPECT_NE(testing_support::MessageLog()[0].text.find(folder / "x.gif"), std::string::npos)
      << testing_support::MessageLog()[0].text;
}
