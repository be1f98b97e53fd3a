// Building frames against the floor set by allocating and filling the same
// bytes, and drawing lines whose end points lie far outside the frame against
// a line inside it. Prints the ratios of the medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/MedianRatios.h"
#include "platform/pure/Bitmap.h"
#include "platform/qt/Application.h"
#include "video/Videofenster.h"

namespace {

constexpr int kFrames = 40;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

void WithVideoWindow(benchmark::State& state, auto build) {
  TForm2 form;
  Form2 = &form;
  form.DoCreate();
  Form2->Bildanzahl = kFrames;
  Form2->ClientWidth = kWidth;
  Form2->ClientHeight = kHeight;
  for (auto _ : state) {
    auto sequenz = build();
    if (sequenz->Breite != kWidth || sequenz->Hoehe != kHeight) {
      state.SkipWithError("the window did not take the frame size");
      break;
    }
    benchmark::DoNotOptimize(sequenz.get());
  }
  state.SetBytesProcessed(state.iterations() * kFrames * kWidth * kHeight * 4LL);
  Form2 = nullptr;
}

void BM_AllocateAndFill(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::unique_ptr<std::uint32_t[]>> frames;
    for (int i = 0; i < kFrames; ++i) {
      constexpr auto kPixels = static_cast<std::size_t>(kWidth) * kHeight;
      frames.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(kPixels));
      std::fill_n(frames.back().get(), kPixels, 0xFFFFFFFFu);
      benchmark::DoNotOptimize(frames.back().get());
    }
  }
  state.SetBytesProcessed(state.iterations() * kFrames * kWidth * kHeight * 4LL);
}
BENCHMARK(BM_AllocateAndFill)->Unit(benchmark::kMillisecond);

void BM_Flussspirale(benchmark::State& state) {
  WithVideoWindow(state, [] { return TBildSequenz::Create<TFlussspirale>(); });
}
BENCHMARK(BM_Flussspirale)->Unit(benchmark::kMillisecond);

void BM_Flussflicker(benchmark::State& state) {
  WithVideoWindow(state, [] { return TBildSequenz::Create<TFlussflicker>(); });
}
BENCHMARK(BM_Flussflicker)->Unit(benchmark::kMillisecond);

void BM_Flussspirnoise(benchmark::State& state) {
  WithVideoWindow(state, [] { return TBildSequenz::Create<TFlussspirnoise>(); });
}
BENCHMARK(BM_Flussspirnoise)->Unit(benchmark::kMillisecond);

void BM_Flussstarnoise(benchmark::State& state) {
  WithVideoWindow(state, [] { return TBildSequenz::Create<TFlussstarnoise>(); });
}
BENCHMARK(BM_Flussstarnoise)->Unit(benchmark::kMillisecond);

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
  return bench::RunWithRatios(argc, argv,
                              {{"BM_Flussspirale", "BM_AllocateAndFill"},
                               {"BM_Flussflicker", "BM_AllocateAndFill"},
                               {"BM_Flussspirnoise", "BM_AllocateAndFill"},
                               {"BM_Flussstarnoise", "BM_AllocateAndFill"},
                               {"BM_LineFromFarOutside/100000000", "BM_LineInside"}});
}
