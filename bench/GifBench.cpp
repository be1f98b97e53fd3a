// Writing the 40 frames of 1920 × 1080 of a noise and of a spiral animation
// as one GIF file beside writing them as 40 BMP files, as saving does both.
// Prints the ratios of the medians (GIF ÷ BMP) and the files' sizes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianRatios.h"
#include "platform/pure/GifFile.h"
#include "platform/window/Application.h"
#include "video/Videofenster.h"

namespace {

constexpr int kFrames = 40;

std::string Folder() {
  static const std::string folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ondrava-gif-bench-XXXXXX").string();
    return std::string(::mkdtemp(pattern.data()));
  }();
  return folder;
}

// The frames of one animation at 1920 × 1080, built once.
template <class TSequenz>
const TBildSequenz& Frames() {
  static const std::unique_ptr<TBildSequenz> sequenz = [] {
    Form2->Bildanzahl = kFrames;
    Form2->ClientWidth = 1920;
    Form2->ClientHeight = 1080;
    return std::unique_ptr<TBildSequenz>(TBildSequenz::Create<TSequenz>());
  }();
  return *sequenz;
}

template <class TSequenz>
void BM_Gif(benchmark::State& state) {
  const TBildSequenz& sequenz = Frames<TSequenz>();
  std::vector<const platform::PixelBuffer*> frames;
  for (int k = 0; k < kFrames; ++k) frames.push_back(sequenz.GetBild(k)->SharedPixels().get());
  const std::vector<int> delays = platform::GifDelays(40, kFrames);
  const std::string name = Folder() + "/" + std::to_string(sizeof(TSequenz)) + ".gif";
  for (auto _ : state) platform::WriteGifFile(name, frames, delays);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(name));
}

template <class TSequenz>
void BM_Bmp(benchmark::State& state) {
  const TBildSequenz& sequenz = Frames<TSequenz>();
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int k = 0; k < kFrames; ++k) {
      const std::string name = Folder() + "/frame" + std::to_string(k) + ".bmp";
      sequenz.GetBild(k)->SaveToFile(name);
      bytes += std::filesystem::file_size(name);
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_Gif<TFlussflicker>)->Name("BM_Gif/noise")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp<TFlussflicker>)->Name("BM_Bmp/noise")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gif<TFlussspirale>)->Name("BM_Gif/spiral")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bmp<TFlussspirale>)->Name("BM_Bmp/spiral")->Unit(benchmark::kMillisecond);

}  // namespace

// The frames are built by the video window, on Qt's offscreen platform.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
  TApplication application(argc, argv);
  Application->Initialize();
  TForm2 form;
  Form2 = &form;
  form.DoCreate();
  const int status = bench::RunWithRatios(
      argc, argv, {{"BM_Gif/noise", "BM_Bmp/noise"}, {"BM_Gif/spiral", "BM_Bmp/spiral"}});
  Form2 = nullptr;
  std::filesystem::remove_all(Folder());
  return status;
}
