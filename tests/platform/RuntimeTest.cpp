// Run-time helpers: rounding, integer to text, the application title, and
// the allocation gate of frame images.
#include <gtest/gtest.h>

#include <cfloat>

#include "platform/pure/Exceptions.h"
#include "platform/pure/PixelBuffer.h"
#include "platform/pure/Runtime.h"
#include "platform/pure/Title.h"

// x87's 80 bits on x86; WebAssembly has only IEEE's 128 bits, whose frames
// are the same all the same (tests/web).
TEST(Runtime, ExtendedHasA64BitMantissaOrMore) {
#ifdef __wasm__
  // IEEE's 128-bit format stores 112 mantissa bits and implies the leading one, hence 113; x87's
  // 64 bits include it.
  EXPECT_EQ(LDBL_MANT_DIG, 113);
#else
  EXPECT_EQ(LDBL_MANT_DIG, 64);
#endif
}

TEST(Runtime, RoundGoesToTheNearestAndHalvesToEven) {
  // All but 2.4999, 2.5001, -2.6 and 250 are ties: 1.5 and 2.5 both give 2, and 1e12 + 0.5 goes
  // down because 10^12 is even. That last result also needs more than 32 bits.
  const std::vector<std::pair<Extended, std::int64_t>> cases = {
      {0.5L, 0},    {1.5L, 2},    {2.5L, 2},   {-0.5L, 0},    {-1.5L, -2},
      {2.4999L, 2}, {2.5001L, 3}, {-2.6L, -3}, {250.0L, 250}, {1e12L + 0.5L, 1000000000000}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(Round(value), expected) << value;
}

TEST(Runtime, IntToStr) {
  EXPECT_EQ(IntToStr(40), "40");
  EXPECT_EQ(IntToStr(-7), "-7");
  EXPECT_EQ(IntToStr(0), "0");
}

TEST(Runtime, ApplicationTitleFromTheExecutable) {
  EXPECT_EQ(platform::ApplicationTitleFromPath("/usr/local/bin/OndravaN"), "Ondravan");
  EXPECT_EQ(platform::ApplicationTitleFromPath("OndravaN.exe"), "Ondravan");
  // The folder goes, the name ends at its first dot, and letters after the first become lower
  // case. The first keeps its case, so "my" is not made "My".
  EXPECT_EQ(platform::ApplicationTitleFromPath("./build/my.Prog.bin"), "my");
  EXPECT_EQ(platform::ApplicationTitleFromPath("/opt/x/ABC"), "Abc");
}

TEST(PixelBuffer, AllocationsPastTheMemoryBudgetFailWithAMessage) {
  const std::size_t before = platform::LivePixelBytes();
  try {
    platform::PixelBuffer huge(1 << 20, 1 << 20);  // 4 TiB
    FAIL() << "allocation succeeded";
  } catch (const EOutOfResources& error) {
    EXPECT_NE(std::string(error.what()).find("1048576 × 1048576"), std::string::npos);
  }
  // A refused buffer must leave the count as it was.
  EXPECT_EQ(platform::LivePixelBytes(), before);
}

TEST(PixelBuffer, TheGateCanRefuseAndLiveBytesAreCounted) {
  const std::size_t before = platform::LivePixelBytes();
  {
    platform::PixelBuffer small(10, 10);
    // Ten pixels share one 32-bit word, so a row takes 4 bytes and ten rows take 40.
    EXPECT_EQ(platform::LivePixelBytes(), before + 40) << "ten rows of 32 bits";
  }
  EXPECT_EQ(platform::LivePixelBytes(), before);
  platform::SetAllocationGate([](std::size_t) { return false; });
  EXPECT_THROW(platform::PixelBuffer(2, 2), EOutOfResources);
  // The gate is not tied to one buffer: left in place, it would refuse those of later tests too.
  platform::SetAllocationGate(nullptr);
  EXPECT_NO_THROW(platform::PixelBuffer(2, 2));
}
