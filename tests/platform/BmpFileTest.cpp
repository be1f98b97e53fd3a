// BMP files on every system: the header field by field, the rows bottom-up,
// and files replaced whole.
#include <gtest/gtest.h>

#include "platform/pure/Bitmap.h"
#include "platform/pure/Exceptions.h"
#include "tests/support/Files.h"
#include "tests/support/Pixels.h"

using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

// Joins four bytes, lowest first: 36 71 02 00 in hex gives 0x00027136, which is 160054. The top
// byte is cast before its shift because a byte of 0x80 or more, moved up 24 places as an int,
// would run into the sign bit. Nothing checks the range, so at + 3 must lie inside b.
std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<unsigned char>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

TEST(BmpFile, HeaderOfA200By200Frame) {
  TempFolder folder;
  const auto bitmap = testing_support::WhiteBitmap(200, 200);
  bitmap->SaveToFile(folder / "frame.bmp");
  const std::vector<unsigned char> b = ReadFile(folder / "frame.bmp");
  // 54 header bytes plus 200 × 200 pixels of 4 bytes. This is an ASSERT because the reads below
  // index b unchecked and need the full length.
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
  const auto f = testing_support::LetterF();
  f->SaveToFile(folder / "f.bmp");
  const std::vector<unsigned char> b = ReadFile(folder / "f.bmp");
  ASSERT_EQ(b.size(), 54u + 5 * 7 * 4);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 5; ++x) {
      // Row y of the image is row 6 - y of the file: pixel (0, 0) starts at 54 + 30 × 4 = 174, and
      // (0, 6) at 54. A row takes 20 bytes, already a multiple of four, so no padding enters the
      // sum.
      const std::size_t at = 54 + ((6 - y) * 5 + x) * 4;
      const platform::Pixel p = f->PixelAt(x, y);
      EXPECT_EQ(b[at], p & 0xFF);
      EXPECT_EQ(b[at + 1], (p >> 8) & 0xFF);
      EXPECT_EQ(b[at + 2], (p >> 16) & 0xFF);
      EXPECT_EQ(b[at + 3], 0);
    }
  }
}

TEST(BmpFile, AnImageWithoutPixelsGivesAnEmptyFileAndFilesAreReplaced) {
  TempFolder folder;
  TBitmap empty;
  empty.Width = 10;
  // Puts a file of pixels under the name first, so that the size of 0 below proves the old content
  // is gone.
  testing_support::WhiteBitmap(3, 3)->SaveToFile(folder / "x.bmp");
  empty.SaveToFile(folder / "x.bmp");
  EXPECT_EQ(ReadFile(folder / "x.bmp").size(), 0u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"x.bmp"}) << "no temporary file is left";
}
