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

// A scale rounds as Windows' MulDiv does (to the nearest, halves away from
// zero) at every density, and covers the device pixels where it must.
TEST(Units, AScaleRoundsAsWindowsDoesAndCoversWhereAsked) {
  using platform::Scale;
  struct Case {
    int dpi, logical, device;
  };
  for (const Case& c : {Case{96, 177, 177}, Case{120, 177, 221}, Case{120, 2, 3},
                        Case{120, -11, -14}, Case{144, 13, 20}, Case{144, 1, 2},
                        Case{192, -11, -22}, Case{110, 48, 55}, Case{110, 240, 275}}) {
    EXPECT_EQ(Scale::OfDotsPerInch(c.dpi).ToDevice(LogicalPixels(c.logical)).Count(), c.device)
        << c.logical << " at " << c.dpi << " dpi";
  }
  EXPECT_EQ(Scale::OfDotsPerInch(120).ToLogical(DevicePixels(221)).Count(), 177);
  EXPECT_EQ(Scale::OfDotsPerInch(192).ToLogical(DevicePixels(5)).Count(), 3)
      << "2.5 away from zero";
  EXPECT_EQ(Scale::OfRatio(1.5).ToLogicalCovering(DevicePixels(301)).Count(), 201);
  EXPECT_EQ(Scale::OfRatio(2).ToLogicalCovering(DevicePixels(400)).Count(), 200);
  EXPECT_EQ(Scale::OfRatio(1.25).ToDevice(LogicalPixels(3)).Count(), 4) << "3.75";
}
