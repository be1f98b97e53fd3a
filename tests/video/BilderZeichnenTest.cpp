// Frames drawn on every core are exactly the frames drawn one after another,
// pixel for pixel, and leave the random stream where drawing them in order
// leaves it; a frame that fails ends the build there as a serial build would.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/pure/Random.h"
#include "tests/support/VideoFixture.h"
#include "video/BilderZeichnen.h"
#include "video/Videofenster.h"

namespace {

// Every frame's pixels, row by row, as text.
std::vector<std::string> AllPixels(const TBildSequenz& s) {
  std::vector<std::string> frames;
  for (const auto& bild : s.Bilder) {
    std::string pixels;
    // A frame without a pixel buffer adds an empty string, so the result keeps one entry for each
    // frame, in order.
    const auto buffer = bild->SharedPixels();
    for (int y = 0; buffer && y < buffer->Height(); ++y) {
      // Only opaque black becomes '#'; every other colour becomes '.'. Rows are joined without a
      // separator, so two texts are comparable only for frames of the same size.
      for (int x = 0; x < buffer->Width(); ++x)
        pixels += buffer->PixelAt(x, y) == 0xFF000000u ? '#' : '.';
    }
    frames.push_back(std::move(pixels));
  }
  return frames;
}

struct Built {
  std::vector<std::string> frames;
  std::uint32_t seed_after;
};

// The thread count and the seed must be set before `create` runs, because creating a sequence
// already draws its frames. With the same seed each time, two builds can differ only through the
// number of threads. The thread count stays set on return.
Built BuildWith(unsigned threads, const std::function<std::unique_ptr<TBildSequenz>()>& create) {
  SetZeichenThreads(threads);
  RandSeed = 12345;
  const auto s = create();
  return {AllPixels(*s), RandSeed};
}

// Hides the concrete class behind one function type, so that the kinds fit in one table; the
// pointer is converted to the base class on return.
template <class TSequenz>
std::function<std::unique_ptr<TBildSequenz>()> Maker() {
  return [] { return TBildSequenz::Create<TSequenz>(); };
}

}  // namespace

class BilderZeichnen : public testing_support::VideoFixture {
 protected:
  void TearDown() override {
    // Takes back the count of 1 or 4 that a test has set, so that later tests do not inherit it.
    SetZeichenThreads(0);
    VideoFixture::TearDown();
  }
};

TEST_F(BilderZeichnen, OnEveryCoreAsOneAfterAnother) {
  const std::vector<std::pair<const char*, std::function<std::unique_ptr<TBildSequenz>()>>> kinds =
      {{"spiral", Maker<TFlussspirale>()},
       {"flicker", Maker<TFlussflicker>()},
       {"spiral with noise", Maker<TFlussspirnoise>()},
       {"star with noise", Maker<TFlussstarnoise>()}};
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1, 1}, Size{7, 3}, Size{1601, 949}}) {
    // Against four threads: as many frames as threads, one more, and ten times as many.
    for (const int count : {4, 5, 40}) {
      Form2->ClientWidth = size.width;
      Form2->ClientHeight = size.height;
      Form2->Bildanzahl = count;
      for (const auto& [name, create] : kinds) {
        const Built serial = BuildWith(1, create);
        const Built parallel = BuildWith(4, create);
        const std::string what = std::string(name) + " " + std::to_string(size.width) + "×" +
                                 std::to_string(size.height) + ", " + std::to_string(count);
        ASSERT_EQ(parallel.frames.size(), static_cast<std::size_t>(count)) << what;
        // Compared with == inside ASSERT_TRUE so that a failure names the frame and does not print
        // both texts, each 1,519,349 characters long at 1601 × 949.
        for (int i = 0; i < count; ++i)
          ASSERT_TRUE(parallel.frames[i] == serial.frames[i]) << what << ", frame " << i;
        EXPECT_EQ(parallel.seed_after, serial.seed_after) << what;
      }
    }
  }
}

TEST_F(BilderZeichnen, AFrameThatFailsEndsTheBuildThere) {
  Form2->Bildanzahl = 8;
  auto s = TBildSequenz::Create<TFlussspirale>();
  SetZeichenThreads(4);
  // Set after the sequence is created, so that the count of draws below starts at exactly 99.
  RandSeed = 99;
  // Each frame writes its own element, so painters on different threads need no lock.
  std::vector<int> drawn(8, 0);
  EXPECT_THROW(ZeichneJedesBild(*s, 10,
                                [&](TCanvas&, int i, platform::RandomStream&) {
                                  if (i == 3) throw std::runtime_error("frame 3");
                                  ++drawn[static_cast<std::size_t>(i)];
                                }),
               std::runtime_error);
  // Frames 0 to 3 keep their slots, the failed one included; slots 4 to 7 are emptied.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s->GetBild(i) != nullptr, i <= 3) << i;
  // Counts from 4 on are not checked, since another thread may have drawn a later frame before the
  // failure ended the build.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(drawn[static_cast<std::size_t>(i)], 1) << i;
  // Three complete frames at the 10 draws each that the call declares make 30, although this
  // painter takes none from its stream.
  EXPECT_EQ(RandSeed, platform::RandomStateAfter(99, 30)) << "where frame 3 began";
}

TEST(Random, JumpingAheadGivesTheStateOfThatManyDraws) {
  for (const std::uint64_t draws : {0ull, 1ull, 2ull, 3802ull, 1000003ull}) {
    std::uint32_t state = 7;
    // Unsigned arithmetic wraps at 2^32, which is the generator's modulus. One draw from 7 gives 7
    // × 134775813 + 1 = 943430692; zero draws must give back 7 itself.
    for (std::uint64_t k = 0; k < draws; ++k) state = state * 134775813u + 1u;
    EXPECT_EQ(platform::RandomStateAfter(7, draws), state) << draws;
  }
}
