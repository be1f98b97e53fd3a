// Memory: 40 frames at 4K size (a projector in full screen) take less than
// 64 MiB of resident memory; rebuilt twenty times and switched between
// animations, they keep the resident size within the frames' own bytes plus
// a fixed margin, with no growth across rebuilds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/window/Application.h"
#include "tests/support/VideoFixture.h"
#include "video/Videofenster.h"

namespace {

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

constexpr std::size_t kMiB = 1024 * 1024;
// Qt, the test framework and the allocator's own bookkeeping.
constexpr std::size_t kMargin = 64 * kMiB;

}  // namespace

class Speicherbedarf : public testing_support::VideoFixture {};

TEST_F(Speicherbedarf, RebuildsAndSwitchesDoNotGrowTheResidentSize) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers keep freed memory on purpose";
#endif
  Form2->Bildanzahl = 40;
  Form2->ClientWidth = 3840;
  Form2->ClientHeight = 2160;
  // The window itself, painted, is not the frames' memory.
  Form2->Show();
  Application->ProcessMessages();
  const std::size_t frames = 40ull * 3840 / 8 * 2160;
  const std::size_t before = ResidentBytes();
  Form2->Sequenz = TBildSequenz::Create<TFlussspirale>();
  ASSERT_EQ(Form2->Sequenz->Breite, 3840);
  const std::size_t built = ResidentBytes();
  EXPECT_LT(built - before, 64 * kMiB) << "40 frames at 3840 × 2160";
  std::size_t highest = built;
  for (int k = 0; k < 20; ++k) {
    Form2->Sequenz->Berechnen();
    highest = std::max(highest, ResidentBytes());
  }
  // A new animation is built while the old one is still current: two sets at the peak.
  Form2->Sequenz = TBildSequenz::Create<TFlussflicker>();
  Form2->Sequenz = TBildSequenz::Create<TFlussstarnoise>();
  Form2->Sequenz = TBildSequenz::Create<TFlussspirale>();
  const std::size_t after = ResidentBytes();
  std::printf(
      "resident: %zu MiB before, %zu MiB built, %zu MiB highest over 20 rebuilds, "
      "%zu MiB after switching; frames %zu MiB\n",
      before / kMiB, built / kMiB, highest / kMiB, after / kMiB, frames / kMiB);
  EXPECT_LE(highest, before + frames + kMargin) << "rebuilding releases the old frames first";
  EXPECT_LE(after, before + 2 * frames + kMargin);
  Form2->Sequenz.reset();
  EXPECT_EQ(platform::LivePixelBytes(), 0u);
}
