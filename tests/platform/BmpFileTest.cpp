// BMP files: the header field by field, the pixels as an independent reader
// (ImageMagick) decodes them, and real write failures.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <cstring>

#include "platform/pure/Bitmap.h"
#include "platform/pure/Exceptions.h"
#include "tests/support/Files.h"
#include "tests/support/Pixels.h"

using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// An "F" in red on blue: neither mirrored nor flipped nor a swapped channel looks the same.
std::unique_ptr<TBitmap> LetterF() {
  const std::vector<std::string> letter = {
      ".....", ".###.", ".#...", ".##..", ".#...", ".#...", ".....",
  };
  auto bitmap = testing_support::WhiteBitmap(5, 7);
  platform::PixelBuffer& pixels = *bitmap->MutablePixels();
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 5; ++x) pixels.Plot(x, y, letter[y][x] == '#' ? 0xFFFF0000u : 0xFF0000FFu);
  }
  return bitmap;
}

}  // namespace

TEST(BmpFile, HeaderOfA200By200Frame) {
  TempFolder folder;
  const auto bitmap = testing_support::WhiteBitmap(200, 200);
  bitmap->SaveToFile(folder / "frame.bmp");
  const std::vector<unsigned char> b = ReadFile(folder / "frame.bmp");
  ASSERT_EQ(b.size(), 160054u);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(U32(b, 2), 160054u) << "file size";
  EXPECT_EQ(U16(b, 6), 0) << "reserved";
  EXPECT_EQ(U16(b, 8), 0) << "reserved";
  EXPECT_EQ(U32(b, 10), 54u) << "offset of the pixels";
  EXPECT_EQ(U32(b, 14), 40u) << "info header size";
  EXPECT_EQ(U32(b, 18), 200u) << "width";
  EXPECT_EQ(U32(b, 22), 200u) << "height, positive";
  EXPECT_EQ(U16(b, 26), 1) << "planes";
  EXPECT_EQ(U16(b, 28), 32) << "bits per pixel";
  EXPECT_EQ(U32(b, 30), 0u) << "compression";
  EXPECT_EQ(U32(b, 34), 160000u) << "image size";
  EXPECT_EQ(U32(b, 38), 0u) << "horizontal resolution";
  EXPECT_EQ(U32(b, 42), 0u) << "vertical resolution";
  EXPECT_EQ(U32(b, 46), 0u) << "colours used";
  EXPECT_EQ(U32(b, 50), 0u) << "important colours";
  EXPECT_EQ(b[54], 0xFF);
  EXPECT_EQ(b[57], 0x00) << "the fourth byte of a pixel is 0";
}

TEST(BmpFile, PixelsAreStoredBottomUpAsBlueGreenRedZero) {
  TempFolder folder;
  const auto f = LetterF();
  f->SaveToFile(folder / "f.bmp");
  const std::vector<unsigned char> b = ReadFile(folder / "f.bmp");
  ASSERT_EQ(b.size(), 54u + 5 * 7 * 4);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 5; ++x) {
      const std::size_t at = 54 + ((6 - y) * 5 + x) * 4;
      const platform::Pixel p = f->PixelAt(x, y);
      EXPECT_EQ(b[at], p & 0xFF);
      EXPECT_EQ(b[at + 1], (p >> 8) & 0xFF);
      EXPECT_EQ(b[at + 2], (p >> 16) & 0xFF);
      EXPECT_EQ(b[at + 3], 0);
    }
  }
}

TEST(BmpFile, ImageMagickReadsTheSamePixelsTheRightWayUp) {
  TempFolder folder;
  const auto f = LetterF();
  f->SaveToFile(folder / "f.bmp");
  EXPECT_EQ(testing_support::Output("identify -format '%w %h' '" + (folder / "f.bmp") + "'"),
            "5 7");
  const std::string rgb =
      testing_support::Output("convert '" + (folder / "f.bmp") + "' -alpha off -depth 8 rgb:-");
  ASSERT_EQ(rgb.size(), 5u * 7 * 3);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 5; ++x) {
      const platform::Pixel p = f->PixelAt(x, y);
      const std::size_t at = (y * 5 + x) * 3;
      EXPECT_EQ(static_cast<unsigned char>(rgb[at]), (p >> 16) & 0xFF) << x << "," << y;
      EXPECT_EQ(static_cast<unsigned char>(rgb[at + 1]), (p >> 8) & 0xFF) << x << "," << y;
      EXPECT_EQ(static_cast<unsigned char>(rgb[at + 2]), p & 0xFF) << x << "," << y;
    }
  }
  EXPECT_EQ(f->PixelAt(1, 1), 0xFFFF0000u) << "the fixture has its red F";
}

TEST(BmpFile, AnImageWithoutPixelsGivesAnEmptyFileAndFilesAreReplaced) {
  TempFolder folder;
  TBitmap empty;
  empty.Width = 10;
  testing_support::WhiteBitmap(3, 3)->SaveToFile(folder / "x.bmp");
  empty.SaveToFile(folder / "x.bmp");
  EXPECT_EQ(ReadFile(folder / "x.bmp").size(), 0u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"x.bmp"}) << "no temporary file is left";
}

TEST(BmpFile, WriteFailuresNameTheFileAndTheReason) {
  TempFolder folder;
  testing_support::WhiteBitmap(1, 1)->SaveToFile(folder / "plain");
  struct Case {
    std::string path;
    std::string reason;
  };
  for (const Case& c : {Case{folder / "missing/x.bmp", std::strerror(ENOENT)},
                        Case{folder / "plain/x.bmp", std::strerror(ENOTDIR)}}) {
    try {
      testing_support::WhiteBitmap(2, 2)->SaveToFile(c.path);
      ADD_FAILURE() << c.path << " was written";
    } catch (const EFileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
}

TEST(BmpFile, AFullDiskLeavesTheEarlierFileIntactAndNoPartialFile) {
  TempFolder folder;
  if (!folder.MountSmallFileSystem(256 * 1024))
    GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  const auto small = testing_support::WhiteBitmap(100, 100);  // 40054 bytes
  small->SaveToFile(folder / "x.bmp");
  const auto big = testing_support::WhiteBitmap(400, 400);  // 640054 bytes: does not fit
  EXPECT_THROW(big->SaveToFile(folder / "x.bmp"), EFileError);
  EXPECT_EQ(ReadFile(folder / "x.bmp").size(), 40054u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"x.bmp"});
}

TEST(BmpFile, AFileSizeLimitIsAWriteError) {
  TempFolder folder;
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  limited.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &limited);
  bool failed = false;
  try {
    testing_support::WhiteBitmap(100, 100)->SaveToFile(folder / "x.bmp");
  } catch (const EFileError& error) {
    failed = std::string(error.what()).find(std::strerror(EFBIG)) != std::string::npos;
  }
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous_handler);
  EXPECT_TRUE(failed);
  EXPECT_TRUE(folder.Names().empty());
}
