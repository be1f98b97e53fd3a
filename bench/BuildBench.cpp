// Building 40 frames of 1920 × 1080 and of 3840 × 2160 as they are built now
// (one bit per pixel, on every core) against the way they were built before
// (32 bits per pixel, one thread), and drawing lines whose end points lie far
// outside the frame against a line inside it. Prints the ratios of the
// medians, and what 40 frames of 3840 × 2160 add to the resident size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianRatios.h"
#include "platform/pure/Bitmap.h"
#include "platform/window/Application.h"
#include "video/BilderZeichnen.h"
#include "video/Videofenster.h"

namespace {

constexpr int kFrames = 40;

// range(0): the frame height, 1080 (1920 × 1080) or 2160 (3840 × 2160);
// range(1): 1 for frames as they were built before, at 32 bits per pixel on
// one thread, 0 for frames as they are built now; range(2): 1 for frames
// built now but on one thread, as the web page builds them.
void WithVideoWindow(benchmark::State& state, auto build) {
  const auto height = static_cast<int>(state.range(0));
  const int width = height * 16 / 9;
  const bool before = state.range(1) == 1;
  platform::SetNewBitmapDepth(before ? platform::PixelBuffer::Depth::kThirtyTwoBits
                                     : platform::PixelBuffer::Depth::kOneBit);
  SetZeichenThreads(before || state.range(2) == 1 ? 1 : 0);
  TForm2 form;
  Form2 = &form;
  form.DoCreate();
  Form2->Bildanzahl = kFrames;
  Form2->ClientWidth = width;
  Form2->ClientHeight = height;
  for (auto _ : state) {
    auto sequenz = build();
    if (sequenz->Breite != width || sequenz->Hoehe != height) {
      state.SkipWithError("the window did not take the frame size");
      break;
    }
    benchmark::DoNotOptimize(sequenz.get());
  }
  Form2 = nullptr;
  platform::SetNewBitmapDepth(platform::PixelBuffer::Depth::kOneBit);
  SetZeichenThreads(0);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"height", "before", "one_thread"})->Unit(benchmark::kMillisecond);
  for (const int height : {1080, 2160}) {
    for (const int before : {0, 1}) b->Args({height, before, before});
  }
  b->Args({1080, 0, 1});
}

void BM_Flussspirale(benchmark::State& state) {
  WithVideoWindow(state, [] { return TBildSequenz::Create<TFlussspirale>(); });
}
BENCHMARK(BM_Flussspirale)->Apply(Sizes);

void BM_Flussflicker(benchmark::State& state) {
  WithVideoWindow(state, [] { return TBildSequenz::Create<TFlussflicker>(); });
}
BENCHMARK(BM_Flussflicker)->Apply(Sizes);

void BM_Flussspirnoise(benchmark::State& state) {
  WithVideoWindow(state, [] { return TBildSequenz::Create<TFlussspirnoise>(); });
}
BENCHMARK(BM_Flussspirnoise)->Apply(Sizes);

void BM_Flussstarnoise(benchmark::State& state) {
  WithVideoWindow(state, [] { return TBildSequenz::Create<TFlussstarnoise>(); });
}
BENCHMARK(BM_Flussstarnoise)->Apply(Sizes);

std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// What 40 frames of 3840 × 2160 add to the resident size, at each depth.
void PrintResidentSize() {
  for (const auto depth :
       {platform::PixelBuffer::Depth::kOneBit, platform::PixelBuffer::Depth::kThirtyTwoBits}) {
    platform::SetNewBitmapDepth(depth);
    TForm2 form;
    Form2 = &form;
    form.DoCreate();
    Form2->Bildanzahl = kFrames;
    Form2->ClientWidth = 3840;
    Form2->ClientHeight = 2160;
    const std::size_t before = ResidentBytes();
    const auto sequenz = TBildSequenz::Create<TFlussspirale>();
    std::printf(
        "resident size of %d frames of 3840 × 2160 at %s: %.1f MiB\n", kFrames,
        depth == platform::PixelBuffer::Depth::kOneBit ? "1 bit per pixel" : "32 bits per pixel",
        static_cast<double>(ResidentBytes() - before) / (1024 * 1024));
    Form2 = nullptr;
  }
  platform::SetNewBitmapDepth(platform::PixelBuffer::Depth::kOneBit);
}

void BM_LineInside(benchmark::State& state) {
  TBitmap bitmap;
  bitmap.Width = 200;
  bitmap.Height = 200;
  for (auto _ : state) {
    bitmap.Canvas->MoveTo(0, 100);
    bitmap.Canvas->LineTo(199, 120);
  }
}
BENCHMARK(BM_LineInside);

void BM_LineFromFarOutside(benchmark::State& state) {
  TBitmap bitmap;
  bitmap.Width = 200;
  bitmap.Height = 200;
  const auto distance = static_cast<int>(state.range(0));
  for (auto _ : state) {
    bitmap.Canvas->MoveTo(-distance, 100);
    bitmap.Canvas->LineTo(199 + distance, 120);
  }
}
BENCHMARK(BM_LineFromFarOutside)->Arg(1000)->Arg(100000)->Arg(100000000);

}  // namespace

// The video window runs on Qt's offscreen platform.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
  TApplication application(argc, argv);
  Application->Initialize();
  std::map<std::string, std::string> ratios = {
      {"BM_LineFromFarOutside/100000000", "BM_LineInside"}};
  for (const char* kind :
       {"BM_Flussspirale", "BM_Flussflicker", "BM_Flussspirnoise", "BM_Flussstarnoise"}) {
    for (const char* height : {"1080", "2160"}) {
      const std::string now = std::string(kind) + "/height:" + height + "/before:";
      ratios[now + "0"] = now + "1";
    }
  }
  const int status = bench::RunWithRatios(argc, argv, ratios);
  PrintResidentSize();
  return status;
}
