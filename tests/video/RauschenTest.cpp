// The random stream and the three noise animations: dots checked against
// dots computed here from the generator's recurrence, the spiral with noise
// against the spiral, and the star's geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/pure/Random.h"
#include "tests/support/Pixels.h"
#include "tests/support/VideoFixture.h"
#include "video/Sternstrahlen.h"
#include "video/Videofenster.h"

using testing_support::kBlack;
using testing_support::kWhite;

namespace {

struct Dot {
  long long x;
  long long y;
};

// The dots of `count` draws starting from `seed`, by the recurrence itself.
std::vector<Dot> DotsFrom(std::uint32_t seed, int count, int breite, int hoehe) {
  std::vector<Dot> dots;
  for (int k = 0; k < count; ++k) {
    seed = seed * 134775813u + 1u;
    const long double rx = seed / 4294967296.0L;
    seed = seed * 134775813u + 1u;
    const long double ry = seed / 4294967296.0L;
    dots.push_back({llrintl(rx * breite), llrintl(ry * hoehe)});
  }
  return dots;
}

std::uint32_t SeedAfter(std::uint32_t seed, long long draws) {
  while (draws-- > 0) seed = seed * 134775813u + 1u;
  return seed;
}

bool Covers(const std::vector<Dot>& dots, int x, int y) {
  for (const Dot& d : dots) {
    if (x >= d.x && x <= d.x + 1 && y >= d.y && y <= d.y + 1) return true;
  }
  return false;
}

}  // namespace

class Rauschen : public testing_support::VideoFixture {};

TEST_F(Rauschen, TheStreamStartsAtZeroAndStepsByTheRecurrence) {
  RandSeed = 0;
  EXPECT_EQ(Random(), 1.0L / 4294967296.0L);
  EXPECT_EQ(Random(), 134775814.0L / 4294967296.0L);
  EXPECT_EQ(RandSeed, 134775814u);
  RandSeed = 0xFFFFFFFFu;
  EXPECT_EQ(Random(), static_cast<long double>(0xFFFFFFFFu * 134775813u + 1u) / 4294967296.0L);
}

// A dot's coordinate in integers is the extended product rounded: over a long
// stretch of the stream, at exact halves, and for every factor's range.
TEST(RandomStream, NextRoundedIsTheExtendedProductRounded) {
  const std::vector<std::int32_t> factors = {0,
                                             1,
                                             2,
                                             3,
                                             6,
                                             10,
                                             199,
                                             200,
                                             1919,
                                             1920,
                                             8191,
                                             1 << 30,
                                             2147483647,
                                             -1,
                                             -200,
                                             -7,
                                             -2147483647 - 1};
  // States drawn whose product with an even factor lies at a half (0x40000000 × 2: 0.5 → 0,
  // 0xC0000000 × 2: 1.5 → 2, 0x40000000 × 6: 1.5 → 2, 0x40000000 × 10: 2.5 → 2), and the ends.
  const std::vector<std::uint32_t> after = {0x40000000u, 0xC0000000u, 0x80000000u, 0u, 0xFFFFFFFFu};
  std::vector<std::uint32_t> states;
  for (const std::uint32_t s : after) states.push_back((s - 1u) * 3645876429u);  // one step before
  for (std::uint32_t s = 0, k = 0; k < 20000; ++k) states.push_back(s = s * 2654435761u + 7u);
  for (const std::int32_t factor : factors) {
    for (const std::uint32_t state : states) {
      platform::RandomStream exact(state);
      platform::RandomStream integers(state);
      ASSERT_EQ(integers.NextRounded(factor), Round(exact.Next() * factor))
          << "state " << state << " factor " << factor;
      ASSERT_EQ(integers.State(), exact.State());
    }
  }
}

TEST_F(Rauschen, FlickerFrameIsExactlyItsDots) {
  RandSeed = 0;
  auto s = TBildSequenz::Create<TFlussflicker>();
  const std::vector<Dot> dots = DotsFrom(0, 1901, 200, 200);
  EXPECT_EQ(dots[0].x, 0);
  EXPECT_EQ(dots[0].y, 6);
  bool clipped_at_edge = false;
  for (const Dot& d : dots) clipped_at_edge |= d.x >= 199 || d.y >= 199;
  EXPECT_TRUE(clipped_at_edge) << "the fixture should reach the right or bottom edge";

  const TBitmap& frame = *s->GetBild(0);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      ASSERT_EQ(frame.PixelAt(x, y), Covers(dots, x, y) ? kBlack : kWhite) << x << "," << y;
    }
  }
  EXPECT_EQ(RandSeed, SeedAfter(0, 16 * 1901 * 2)) << "every frame takes 3802 values";
}

TEST_F(Rauschen, FramesAndRebuildsTakeNewValues) {
  auto s = TBildSequenz::Create<TFlussflicker>();
  const auto first = testing_support::Picture(*s->GetBild(0));
  EXPECT_NE(first, testing_support::Picture(*s->GetBild(1)));
  s->Berechnen();
  EXPECT_NE(first, testing_support::Picture(*s->GetBild(0)));
}

TEST_F(Rauschen, SpiralWithNoiseIsTheSpiralPlus801Dots) {
  Form2->ClientWidth = 240;
  Form2->ClientHeight = 180;
  Form2->Bildanzahl = 4;
  auto spirale = TBildSequenz::Create<TFlussspirale>();
  const std::uint32_t seed = RandSeed;
  auto mit_rauschen = TBildSequenz::Create<TFlussspirnoise>();
  for (int i = 0; i < 4; ++i) {
    const std::vector<Dot> dots = DotsFrom(SeedAfter(seed, 1602LL * i), 801, 240, 180);
    int added = 0;
    for (int y = 0; y < 180; ++y) {
      for (int x = 0; x < 240; ++x) {
        const platform::Pixel noisy = mit_rauschen->GetBild(i)->PixelAt(x, y);
        const platform::Pixel plain = spirale->GetBild(i)->PixelAt(x, y);
        if (Covers(dots, x, y)) {
          ASSERT_EQ(noisy, kBlack) << "frame " << i << " dot pixel " << x << "," << y;
          added += plain != kBlack;
        } else {
          ASSERT_EQ(noisy, plain) << "frame " << i << " at " << x << "," << y;
        }
      }
    }
    EXPECT_GT(added, 2000) << "frame " << i;
  }
}

TEST_F(Rauschen, StarRaysAndItsSeamlessLoop) {
  auto s = TBildSequenz::Create<TFlussstarnoise>();
  EXPECT_EQ(Strahlende(*s, 0, 0, 0), (TPoint{300, 100}));
  // 12° / 16 = 0.75° in frame 1.
  const long double rad = 0.75L * 3.14159265358979323846L / 180;
  EXPECT_EQ(Strahlende(*s, 1, 0, 0), (TPoint{static_cast<int>(llrintl(100 + 200 * cosl(rad))),
                                             static_cast<int>(llrintl(100 - 200 * sinl(rad)))}));
  // Frame N would be frame 0: every ray lands on the next one.
  for (int j = 0; j < 30; ++j) {
    for (const Extended d : {Extended(0), Pi / 360, Pi / 180}) {
      EXPECT_EQ(Strahlende(*s, 16, j, d), Strahlende(*s, 0, (j + 1) % 30, d)) << j;
    }
  }
  // The visible part of ray 0 runs from the centre to the right edge.
  for (int x = 100; x < 200; ++x) EXPECT_EQ(s->GetBild(0)->PixelAt(x, 100), kBlack) << x;
}

// At 201 px ray 5 of frame 0 ends at 100 + 201 × cos 60° = 200.5 but for
// the roundings of the angle and its cosine: too near a half for double, the
// painter takes the extended way.
TEST_F(Rauschen, AStarRayEndingAtAHalfIsRoundedTheExtendedWay) {
  Form2->ClientWidth = 201;
  auto s = TBildSequenz::Create<TFlussstarnoise>();
  const double a = static_cast<double>((5 * 2 / 30.0L) * Pi);
  EXPECT_FALSE(AchseDouble(TAchse{100, 201, false}, Richtung(a).cos, 1));
  const auto dx = static_cast<double>(cosl(a) * 201.0L);
  EXPECT_EQ(Strahlende(*s, 0, 5, 0).X, llrintl(100 + static_cast<long double>(dx)));
}

TEST_F(Rauschen, StarFramesHaveTheirRaysAnd801Dots) {
  Form2->Bildanzahl = 4;
  const std::uint32_t seed = RandSeed;
  auto s = TBildSequenz::Create<TFlussstarnoise>();
  EXPECT_EQ(RandSeed, SeedAfter(seed, 4 * 1602));
  const std::vector<Dot> dots = DotsFrom(SeedAfter(seed, 1602), 801, 200, 200);
  for (const Dot& d : dots) {
    if (d.x < 200 && d.y < 200) {
      EXPECT_EQ(s->GetBild(1)->PixelAt(static_cast<int>(d.x), static_cast<int>(d.y)), kBlack);
    }
  }
}
