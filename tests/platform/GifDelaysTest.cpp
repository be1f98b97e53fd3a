// How long each frame of a GIF stays, in hundredths: the first k frames
// last the nearest whole number to k × delay, and nothing is shown faster
// than players show it (2 hundredths).
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/pure/GifFile.h"

TEST(GifDelays, TheFirstFramesTogetherLastTheNearestHundredths) {
  struct Case {
    int delay_ms, count;
    std::vector<int> expected;
  };
  const std::vector<Case> cases = {
      {40, 4, {4, 4, 4, 4}},      {25, 4, {3, 2, 3, 2}},          {25, 7, {3, 2, 3, 2, 3, 2, 3}},
      {20, 4, {2, 2, 2, 2}},      {15, 7, {2, 2, 2, 2, 2, 2, 2}}, {1, 4, {2, 2, 2, 2}},
      {300, 4, {30, 30, 30, 30}}, {33, 4, {3, 4, 3, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::GifDelays(c.delay_ms, c.count), c.expected)
        << c.delay_ms << " ms, " << c.count << " frames";
  }
  for (const int delay : {21, 25, 33, 40, 47, 299, 300}) {
    const std::vector<int> delays = platform::GifDelays(delay, 40);
    ASSERT_EQ(delays.size(), 40u);
    for (int k = 1; k <= 40; ++k) {
      const int sum = std::accumulate(delays.begin(), delays.begin() + k, 0);
      EXPECT_LE(std::abs(sum * 10 - k * delay), 5) << delay << " ms, first " << k;
    }
  }
}
