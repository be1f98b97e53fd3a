// Device and logical pixels cannot be taken for each other, nor a plain
// number for either: a window's client area read in one and set in the
// other (the page's) stays a compile error where the two would be mixed.
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/pure/Units.h"

using platform::DevicePixels;
using platform::LogicalPixels;

static_assert(!std::is_convertible_v<DevicePixels, LogicalPixels>);
static_assert(!std::is_constructible_v<LogicalPixels, DevicePixels>);
static_assert(!std::is_convertible_v<LogicalPixels, DevicePixels>);
static_assert(!std::is_constructible_v<DevicePixels, LogicalPixels>);
static_assert(!std::is_convertible_v<int, DevicePixels>);
static_assert(!std::is_convertible_v<int, LogicalPixels>);
static_assert(!std::is_convertible_v<DevicePixels, int>);

TEST(Units, ACountIsTheNumberItWasMadeWith) {
  EXPECT_EQ(DevicePixels(400).Count(), 400);
  EXPECT_EQ(LogicalPixels(200).Count(), 200);
  EXPECT_TRUE((platform::DeviceSize{DevicePixels(4), DevicePixels(3)} ==
               platform::DeviceSize{DevicePixels(4), DevicePixels(3)}));
  EXPECT_FALSE((platform::DeviceSize{DevicePixels(4), DevicePixels(3)} ==
                platform::DeviceSize{DevicePixels(3), DevicePixels(4)}));
}
