// Drawing on frame images: the pixels of lines and rectangles, clipping, and
// the two depths the pixels are kept at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "platform/pure/Bitmap.h"
#include "platform/pure/Exceptions.h"
#include "platform/pure/PixelBuffer.h"
#include "platform/pure/Raster.h"
#include "tests/support/Pixels.h"

using testing_support::Picture;
using testing_support::WhiteBitmap;
using Rows = std::vector<std::string>;

TEST(Bitmap, SizingWidthThenHeightGivesAWhiteImage) {
  TBitmap bitmap;
  EXPECT_EQ(bitmap.SharedPixels(), nullptr);
  bitmap.Width = 3;
  EXPECT_EQ(bitmap.SharedPixels(), nullptr) << "no pixels while the height is 0";
  bitmap.Height = 2;
  // Three pixels at one bit each need a single byte, but a row is filled up to 32 bits, so the two
  // rows take 8 bytes rather than 2.
  EXPECT_EQ(Picture(bitmap), (Rows{"...", "..."}));
  EXPECT_EQ(bitmap.SharedPixels()->GetDepth(), platform::PixelBuffer::Depth::kOneBit);
  EXPECT_EQ(bitmap.SharedPixels()->Bytes(), 2u * 4) << "two rows of 32 bits";
}

TEST(Bitmap, AnImageWithoutPixelsIgnoresDrawing) {
  TBitmap bitmap;
  // The height is still 0 here, so there is nothing to draw on, and the calls below must neither
  // fail nor create pixels.
  bitmap.Width = 10;
  bitmap.Canvas->MoveTo(0, 0);
  bitmap.Canvas->LineTo(5, 5);
  bitmap.Canvas->Rectangle(0, 0, 2, 2);
  EXPECT_EQ(bitmap.SharedPixels(), nullptr);
}

TEST(Bitmap, DrawingNeverChangesPixelsHandedOut) {
  auto bitmap = WhiteBitmap(4, 1);
  // Holding on to the pixels here makes them shared. The line drawn next must therefore go into a
  // separate copy: the held image stays white at (0,0) while the bitmap shows four black pixels.
  const auto shown = bitmap->SharedPixels();
  bitmap->Canvas->MoveTo(0, 0);
  bitmap->Canvas->LineTo(4, 0);
  EXPECT_EQ(shown->PixelAt(0, 0), testing_support::kWhite);
  EXPECT_EQ(Picture(*bitmap), (Rows{"####"}));
}

TEST(Canvas, LineLeavesOutItsEndPointWhichBecomesTheCurrentPosition) {
  auto bitmap = WhiteBitmap(6, 3);
  bitmap->Canvas->MoveTo(0, 0);
  // This covers x 0 to 3 only. The pixel at (4,0) comes from the next line, which starts there,
  // covers (4,0) and (4,1) and leaves out (4,2).
  bitmap->Canvas->LineTo(4, 0);
  bitmap->Canvas->LineTo(4, 2);
  EXPECT_EQ(Picture(*bitmap), (Rows{"#####.", "....#.", "......"}));
}

TEST(Canvas, LineToTheSamePointDrawsNothing) {
  auto bitmap = WhiteBitmap(3, 3);
  bitmap->Canvas->MoveTo(1, 1);
  // The start is also the end point, which is left out, so not even one pixel is set.
  bitmap->Canvas->LineTo(1, 1);
  EXPECT_EQ(Picture(*bitmap), (Rows{"...", "...", "..."}));
}

TEST(Canvas, LinesInEveryDirection) {
  struct Case {
    int x0, y0, x1, y1;
    Rows expected;
  };
  // Each line steps along its longer axis and rounds the other. From (4,1) to (0,0), x=3 has y
  // 0.75 and falls in row 1, x=2 has exactly 0.5 and falls in row 0, and (0,0) is left out as the
  // end point.
  const std::vector<Case> cases = {
      {0, 0, 3, 3, {"#....", ".#...", "..#..", "....."}},
      {4, 1, 0, 0, {".##..", "...##", ".....", "....."}},
      {0, 3, 2, 0, {".....", ".#...", ".#...", "#...."}},
      {4, 0, 4, 3, {"....#", "....#", "....#", "....."}},
  };
  for (const Case& c : cases) {
    auto bitmap = WhiteBitmap(5, 4);
    bitmap->Canvas->MoveTo(c.x0, c.y0);
    bitmap->Canvas->LineTo(c.x1, c.y1);
    EXPECT_EQ(Picture(*bitmap), c.expected) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
  }
}

TEST(Canvas, TwoByTwoRectangleIsFourPenPixels) {
  auto bitmap = WhiteBitmap(4, 4);
  bitmap->Canvas->Brush->Color = clBtnFace;
  // The right and bottom edges are exclusive, so the rectangle covers 1 to 2 each way and is all
  // outline. The brush gets a colour other than black so that any pixel it filled would show in
  // the picture.
  bitmap->Canvas->Rectangle(1, 1, 3, 3);
  EXPECT_EQ(Picture(*bitmap), (Rows{"....", ".##.", ".##.", "...."}));
}

TEST(Canvas, RectangleIsOutlineWithPenAndInsideWithBrush) {
  auto bitmap = WhiteBitmap(7, 6);
  bitmap->Canvas->Brush->Style = bsSolid;
  bitmap->Canvas->Brush->Color = 0x0000FF;  // red, as 0x00BBGGRR
  bitmap->Canvas->Rectangle(1, 1, 6, 5);
  // A question mark in the picture stands for a pixel that is neither black nor white, so the
  // exact colour is checked separately below.
  EXPECT_EQ(Picture(*bitmap),
            (Rows{".......", ".#####.", ".#???#.", ".#???#.", ".#####.", "......."}));
  EXPECT_EQ(bitmap->PixelAt(2, 2), 0xFFFF0000u) << "brush colour in 0xFFRRGGBB";

  auto clear = WhiteBitmap(5, 5);
  clear->Canvas->Brush->Style = bsClear;
  // The colour is set after the style and must not switch filling back on. Black would show up at
  // once against the white inside.
  clear->Canvas->Brush->Color = clBlack;
  clear->Canvas->Rectangle(0, 0, 5, 5);
  EXPECT_EQ(Picture(*clear), (Rows{"#####", "#...#", "#...#", "#...#", "#####"}));
}

TEST(Canvas, RectangleAtTheEdgeIsClipped) {
  auto bitmap = WhiteBitmap(3, 3);
  // The first rectangle covers 2 to 3 each way and shows only (2,2), the second covers -1 to 0 and
  // shows only (0,0), and the third lies wholly below the image.
  bitmap->Canvas->Rectangle(2, 2, 4, 4);
  bitmap->Canvas->Rectangle(-1, -1, 1, 1);
  bitmap->Canvas->Rectangle(-100000, 50000, 100000, 50002);
  EXPECT_EQ(Picture(*bitmap), (Rows{"#..", "...", "..#"}));
}

// A rectangle is its four edges in the pen's colour and, where it has an
// inside, the brush's: thin ones (two pixels wide or high, drawn as one fill)
// too, at every size and place, in the edges' own order.
TEST(Canvas, ARectangleIsItsEdgesAndItsInsideAtEverySize) {
  // The fixed seed lets a failing trial be repeated. Coordinates from -3 to 12 reach past both
  // sides of the 10 by 10 image, so clipped rectangles are covered too.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> coordinate(-3, 12);
  for (int trial = 0; trial < 1000; ++trial) {
    int x1 = coordinate(random), y1 = coordinate(random), x2 = coordinate(random),
        y2 = coordinate(random);
    // The offset runs from -2 to 2, which gives widths of nought, one and two pixels as well as
    // corners in reverse order.
    if (trial % 2) x2 = x1 + trial % 5 - 2;  // many thin ones
    auto drawn = WhiteBitmap(10, 10);
    // With a white brush on a white image the inside looks like untouched background, so the
    // reference image needs the four edges alone.
    drawn->Canvas->Brush->Color = clWhite;
    drawn->Canvas->Rectangle(x1, y1, x2, y2);
    platform::PixelBuffer edges(10, 10);
    const long long left = std::min(x1, x2), right = std::max(x1, x2);
    const long long top = std::min(y1, y2), bottom = std::max(y1, y2);
    // The corners may come in either order, hence the sorting above. A rectangle without width or
    // height draws nothing, so its reference image stays blank.
    if (right > left && bottom > top) {
      platform::raster::FillRect(edges, left, top, right, top + 1, platform::kBlackPixel);
      platform::raster::FillRect(edges, left, bottom - 1, right, bottom, platform::kBlackPixel);
      platform::raster::FillRect(edges, left, top, left + 1, bottom, platform::kBlackPixel);
      platform::raster::FillRect(edges, right - 1, top, right, bottom, platform::kBlackPixel);
    }
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 10; ++x) {
        ASSERT_EQ(drawn->PixelAt(x, y), edges.PixelAt(x, y))
            << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") at " << x << "," << y;
      }
    }
  }
}

// Clipping must give exactly the pixels that stepping the whole line gives:
// draw each line once into a large image that holds all of it, and once
// into a small window of it, and compare the window.
TEST(Canvas, ClippedLinesMatchTheUnclippedLine) {
  constexpr int kSmall = 16;
  constexpr int kMargin = 40;
  std::mt19937 random(7);
  // Coordinates run from -40 to 55. Shifted by the margin they become 0 to 95, which just fits the
  // 96 pixel wide large image, so no line is ever clipped there.
  std::uniform_int_distribution<int> coordinate(-kMargin, kSmall + kMargin - 1);
  for (int trial = 0; trial < 2000; ++trial) {
    const int x0 = coordinate(random), y0 = coordinate(random);
    const int x1 = coordinate(random), y1 = coordinate(random);
    platform::PixelBuffer whole(kSmall + 2 * kMargin, kSmall + 2 * kMargin);
    platform::raster::DrawLine(whole, x0 + kMargin, y0 + kMargin, x1 + kMargin, y1 + kMargin,
                               platform::kBlackPixel);
    platform::PixelBuffer clipped(kSmall, kSmall);
    platform::raster::DrawLine(clipped, x0, y0, x1, y1, platform::kBlackPixel);
    for (int y = 0; y < kSmall; ++y) {
      for (int x = 0; x < kSmall; ++x) {
        ASSERT_EQ(clipped.PixelAt(x, y), whole.PixelAt(x + kMargin, y + kMargin))
            << "line (" << x0 << "," << y0 << ")-(" << x1 << "," << y1 << ") at " << x << "," << y;
      }
    }
  }
}

TEST(Canvas, LinesFromFarOutsideDrawOnlyTheVisiblePart) {
  struct Case {
    int x0, y0, x1, y1;
    Rows expected;
  };
  // The first two lines span 4000000000 pixels, more than a 32-bit int holds, so the differences
  // need wider arithmetic. The last one ends at x=4, just outside the image, and so fills its
  // whole visible row.
  const std::vector<Case> cases = {
      {-2000000000, 1, 2000000000, 1, {"....", "####", "....", "...."}},
      {2, 2000000000, 2, -2000000000, {"..#.", "..#.", "..#.", "..#."}},
      {-30000, -30000, 30000, 30000, {"#...", ".#..", "..#.", "...#"}},
      {-30000, 2, -20000, 2, {"....", "....", "....", "...."}},
      {0, 0, 4, 0, {"####", "....", "....", "...."}},
  };
  for (const Case& c : cases) {
    auto bitmap = WhiteBitmap(4, 4);
    bitmap->Canvas->MoveTo(c.x0, c.y0);
    bitmap->Canvas->LineTo(c.x1, c.y1);
    EXPECT_EQ(Picture(*bitmap), c.expected) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
  }
}

// One bit per pixel draws exactly what 32 bits draw: random black and white
// lines and rectangles, their spans starting and ending anywhere in a byte,
// into both depths, compared pixel by pixel.
TEST(PixelBuffer, OneBitDrawsWhatThirtyTwoBitsDraw) {
  using platform::PixelBuffer;
  std::mt19937 random(11);
  std::uniform_int_distribution<int> coordinate(-10, 80);
  // A row of 71 pixels is eight full bytes and seven bits, so spans also end inside a partly used
  // last byte. Dividing y by 3 gives -3 to 26, just past both ends of the 23 rows.
  PixelBuffer one_bit(71, 23);
  PixelBuffer thirty_two(71, 23, PixelBuffer::Depth::kThirtyTwoBits);
  for (int k = 0; k < 500; ++k) {
    const int x0 = coordinate(random), y0 = coordinate(random) / 3;
    const int x1 = coordinate(random), y1 = coordinate(random) / 3;
    // Shapes pile up in the same two buffers, and every third is white, so that clearing bits is
    // tested as well as setting them. As lines and rectangles alternate, both kinds are drawn in
    // both colours.
    const platform::Pixel color = k % 3 == 0 ? platform::kWhitePixel : platform::kBlackPixel;
    for (PixelBuffer* buffer : {&one_bit, &thirty_two}) {
      if (k % 2 == 0) {
        platform::raster::DrawLine(*buffer, x0, y0, x1, y1, color);
      } else {
        platform::raster::FillRect(*buffer, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1),
                                   std::max(y0, y1), color);
      }
    }
  }
  // Black and white alone must not have widened the buffer. Otherwise the loop below would compare
  // two 32-bit images and prove nothing about one bit.
  ASSERT_EQ(one_bit.GetDepth(), PixelBuffer::Depth::kOneBit);
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 71; ++x)
      ASSERT_EQ(one_bit.PixelAt(x, y), thirty_two.PixelAt(x, y)) << x << "," << y;
  }
}

// The first colour other than black and white turns the pixels into 32 bits,
// every pixel kept; a refused allocation leaves the one-bit pixels as they were.
TEST(PixelBuffer, AnotherColourTurnsThePixelsInto32BitsKeepingThemAll) {
  using platform::PixelBuffer;
  auto bitmap = WhiteBitmap(9, 3);
  bitmap->Canvas->MoveTo(0, 1);
  bitmap->Canvas->LineTo(9, 1);
  // The gate refuses every allocation, so the 32-bit copy that red needs cannot be made, and the
  // plot must throw before it has changed a pixel.
  platform::SetAllocationGate([](std::size_t) { return false; });
  EXPECT_THROW(bitmap->MutablePixels()->Plot(4, 0, 0xFFFF0000u), EOutOfResources);
  // The gate has to be lifted before the second plot, which needs the memory, and so that it does
  // not refuse allocations in later tests.
  platform::SetAllocationGate(nullptr);
  EXPECT_EQ(bitmap->SharedPixels()->GetDepth(), PixelBuffer::Depth::kOneBit);
  EXPECT_EQ(Picture(*bitmap), (Rows{".........", "#########", "........."}));
  bitmap->MutablePixels()->Plot(4, 0, 0xFFFF0000u);
  EXPECT_EQ(bitmap->SharedPixels()->GetDepth(), PixelBuffer::Depth::kThirtyTwoBits);
  // That is 108 bytes, against 12 for the same image at one bit per pixel.
  EXPECT_EQ(bitmap->SharedPixels()->Bytes(), 9u * 3 * 4);
  EXPECT_EQ(Picture(*bitmap), (Rows{"....?....", "#########", "........."}));
  EXPECT_EQ(bitmap->PixelAt(4, 0), 0xFFFF0000u);
}
