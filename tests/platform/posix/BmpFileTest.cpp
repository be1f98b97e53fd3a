// BMP files as an independent reader (ImageMagick) decodes them, and real
// write failures of POSIX systems: a missing folder, a full disk, a file
// size limit.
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

TEST(BmpFile, ImageMagickReadsTheSamePixelsTheRightWayUp) {
  TempFolder folder;
  // An F has no mirror symmetry, so a picture upside down or reversed would differ from it.
  const auto f = testing_support::LetterF();
  f->SaveToFile(folder / "f.bmp");
  EXPECT_EQ(testing_support::Output("identify -format '%w %h' '" + (folder / "f.bmp") + "'"),
            "5 7");
  const std::string rgb =
      testing_support::Output("convert '" + (folder / "f.bmp") + "' -alpha off -depth 8 rgb:-");
  // Fatal on a mismatch, since the loops below index 5 × 7 × 3 = 105 bytes without further checks.
  ASSERT_EQ(rgb.size(), 5u * 7 * 3);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 5; ++x) {
      const platform::Pixel p = f->PixelAt(x, y);
      // The raw output runs from the top row down, three bytes a pixel: (1, 1) starts at (1 * 5 +
      // 1) * 3 = 18.
      const std::size_t at = (y * 5 + x) * 3;
      // The cast matters where char is signed: 0xFF would otherwise compare as -1. Red is in bits
      // 16 to 23 of the pixel, blue in the lowest eight.
      EXPECT_EQ(static_cast<unsigned char>(rgb[at]), (p >> 16) & 0xFF) << x << "," << y;
      EXPECT_EQ(static_cast<unsigned char>(rgb[at + 1]), (p >> 8) & 0xFF) << x << "," << y;
      EXPECT_EQ(static_cast<unsigned char>(rgb[at + 2]), p & 0xFF) << x << "," << y;
    }
  }
  EXPECT_EQ(f->PixelAt(1, 1), 0xFFFF0000u) << "the fixture has its red F";
}

TEST(BmpFile, WriteFailuresNameTheFileAndTheReason) {
  TempFolder folder;
  // An ordinary file used as a folder in the second case, which gives ENOTDIR where the missing
  // folder gives ENOENT.
  testing_support::WhiteBitmap(1, 1)->SaveToFile(folder / "plain");
  struct Case {
    std::string path;
    std::string reason;
  };
  for (const Case& c : {Case{folder / "missing/x.bmp", std::strerror(ENOENT)},
                        Case{folder / "plain/x.bmp", std::strerror(ENOTDIR)}}) {
    try {
      testing_support::WhiteBitmap(2, 2)->SaveToFile(c.path);
      // Not fatal, so the other case is still tried.
      ADD_FAILURE() << c.path << " was written";
    } catch (const EFileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
    }
  }
}

TEST(BmpFile, AFullDiskLeavesTheEarlierFileIntactAndNoPartialFile) {
  TempFolder folder;
  // 262144 bytes hold the small file but not the big one.
  if (!folder.MountSmallFileSystem(256 * 1024))
    GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  const auto small = testing_support::WhiteBitmap(100, 100);  // 40054 bytes
  small->SaveToFile(folder / "x.bmp");
  const auto big = testing_support::WhiteBitmap(400, 400);  // 640054 bytes: does not fit
  EXPECT_THROW(big->SaveToFile(folder / "x.bmp"), EFileError);
  // The size is still that of the first file: 100 × 100 × 4 + 54. The single name checked next
  // shows that no temporary file stayed behind.
  EXPECT_EQ(ReadFile(folder / "x.bmp").size(), 40054u);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"x.bmp"});
}

TEST(BmpFile, AFileSizeLimitIsAWriteError) {
  TempFolder folder;
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with EFBIG, the reason looked for below.
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = old;
  // Only the soft limit is lowered; with the hard limit unchanged, the process may raise it again
  // afterwards.
  limited.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &limited);
  // The outcome is kept and checked only after the limit and the handler are restored, because
  // both apply to the whole process, including what the test run itself writes to files.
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
