// The spiral painter: where its arms begin and end, and every vertex of
// both arms black in every frame.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/Pixels.h"
#include "tests/support/VideoFixture.h"
#include "video/Spiralarme.h"
#include "video/Videofenster.h"

// Builds spiral sequences and checks them in two ways: single points asked of Spiralpunkt, and
// pixels read from finished frames. ExpectedVertex recomputes the curve on its own, so a slip in
// the painter's formula cannot hide in the expected values. The window Form2 gives a build its
// size and frame count, so a test that changes them does so before Create.
class Spirale : public testing_support::VideoFixture {};

TEST_F(Spirale, FirstArmEndsStraightDownBeyondTheFrame) {
  auto s = TBildSequenz::Create<TFlussspirale>();
  // 700 / 80 is 8.75 turns, so the arm ends pointing down; its radius there is 0.75 * 200 = 150,
  // and 100 + 150 = 250.
  EXPECT_EQ(Spiralpunkt(*s, 0, 700, 0), (TPoint{100, 250}));
  EXPECT_EQ(Spiralpunkt(*s, 0, 0, 0), (TPoint{100, 100}));
  // At j = 0 the radius is zero, so the start angle cannot matter and both arms share the centre.
  EXPECT_EQ(Spiralpunkt(*s, 0, 0, Pi), (TPoint{100, 100}));
}

TEST_F(Spirale, FrameZeroLeavesTheCentreRightThenLeft) {
  auto s = TBildSequenz::Create<TFlussspirale>();
  const TBitmap& frame = *s->GetBild(0);
  EXPECT_EQ(frame.PixelAt(101, 100), testing_support::kBlack);
  EXPECT_EQ(frame.PixelAt(99, 100), testing_support::kBlack);
  EXPECT_EQ(frame.PixelAt(100, 100), testing_support::kBlack);
  EXPECT_EQ(Spiralpunkt(*s, 0, 1, 0).X, 100) << "j = 1 lies 0.21 px right: rounds onto the centre";
  EXPECT_GT(Spiralpunkt(*s, 0, 10, 0).X, 100);
  EXPECT_LT(Spiralpunkt(*s, 0, 10, Pi).X, 100);
}

// The vertices come from the spiral's formulas written out here, not
// from the painter.
struct Vertex {
  int x;
  int y;
};

Vertex ExpectedVertex(int breite, int hoehe, int n, int i, int j, bool second_arm) {
  const long double pi = 3.14159265358979323846264338327950288L;
  const double f = static_cast<double>(static_cast<long double>(j) / 700.0L / 2.0L * 1.5L);
  // The n frames share half a turn, 11.25 degrees each for n = 16; a frame n would be frame 0 with
  // its arms swapped, so the loop closes without a jump.
  long double angle =
      static_cast<long double>(i) / n * pi + static_cast<long double>(j) / 80 * 2 * pi;
  if (second_arm) angle += pi;
  const double a = static_cast<double>(angle);
  const double dx = static_cast<double>(cosl(a) * (static_cast<long double>(breite) * f));
  const double dy = static_cast<double>(sinl(a) * (static_cast<long double>(hoehe) * f));
  // The centre is a whole-number half, 301 giving 150, and dy is subtracted because rows count
  // downwards.
  return {static_cast<int>(llrintl(breite / 2 + static_cast<long double>(dx))),
          static_cast<int>(llrintl(hoehe / 2 - static_cast<long double>(dy)))};
}

TEST_F(Spirale, EveryVertexInsideTheFrameIsBlack) {
  struct Size {
    int breite, hoehe, n;
  };
  for (const Size size : {Size{200, 200, 16}, Size{301, 97, 4}, Size{64, 150, 40}}) {
    Form2->ClientWidth = size.breite;
    Form2->ClientHeight = size.hoehe;
    Form2->Bildanzahl = size.n;
    auto s = TBildSequenz::Create<TFlussspirale>();
    int checked = 0;
    for (int i = 0; i < size.n; ++i) {
      const TBitmap& frame = *s->GetBild(i);
      for (const bool second : {false, true}) {
        // Vertex 700 ends the arm's last line and is not drawn; it always lies outside.
        for (int j = 0; j < 700; ++j) {
          const Vertex v = ExpectedVertex(size.breite, size.hoehe, size.n, i, j, second);
          if (v.x < 0 || v.y < 0 || v.x >= size.breite || v.y >= size.hoehe) continue;
          ASSERT_EQ(frame.PixelAt(v.x, v.y), testing_support::kBlack)
              << size.breite << "×" << size.hoehe << " frame " << i << " j " << j;
          ++checked;
        }
      }
    }
    // Without this floor the test would pass even if every vertex were skipped as outside.
    EXPECT_GT(checked, 100 * size.n);
  }
}

TEST_F(Spirale, FramesTurnAndTheFigureIsSymmetricUnderHalfATurn) {
  auto s = TBildSequenz::Create<TFlussspirale>();
  const auto frame0 = testing_support::Picture(*s->GetBild(0));
  EXPECT_NE(frame0, testing_support::Picture(*s->GetBild(1)));
  // Point-symmetric about the centre: most black pixels have a black mirror.
  int black = 0, mirrored = 0;
  // Starts at 1 because 0 would mirror to 200, one past the last row; 100 mirrors onto itself.
  for (int y = 1; y < 200; ++y) {
    for (int x = 1; x < 200; ++x) {
      if (frame0[y][x] != '#') continue;
      ++black;
      mirrored += frame0[200 - y][200 - x] == '#';
    }
  }
  // A lone centre pixel is its own mirror and would pass the next check.
  EXPECT_GT(black, 2000);
  EXPECT_GT(mirrored, black * 9 / 10);
}
