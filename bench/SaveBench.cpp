// Saving 40 frames of 1920 × 1080 as BMP files beside writing the same bytes
// with one plain write per file into the same folder, once left in the page
// cache and once made durable (fdatasync) as saving makes every file.
// Prints the ratios of the medians.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianRatios.h"
#include "platform/pure/Bitmap.h"

namespace {

constexpr int kFrames = 40;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// 54 + 4 × 1920 × 1080 = 8,294,454 bytes per file; the std::size_t operand keeps the product from
// being computed in int.
constexpr std::size_t kFileBytes = 54 + std::size_t{4} * kWidth * kHeight;

// The static makes the folder on the first call, and later calls return the same one. mkdtemp
// replaces the XXXXXX in place, so it needs the string's own writable buffer.
std::string Folder() {
  static const std::string folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ondrava-bench-XXXXXX").string();
    return std::string(::mkdtemp(pattern.data()));
  }();
  return folder;
}

// The benchmarks share these names, so each pass after the first overwrites existing files.
std::string FileName(int k) { return Folder() + "/frame" + std::to_string(k) + ".bmp"; }

// One iteration is all 40 files, with open, truncation and close timed along with the write. A
// short write counts as a failure, and fdatasync runs only when durable is set and the write was
// complete.
void PlainWrites(benchmark::State& state, bool durable) {
  const std::vector<char> bytes(kFileBytes, 1);
  for (auto _ : state) {
    for (int k = 0; k < kFrames; ++k) {
      const int fd = ::open(FileName(k).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
          (durable && ::fdatasync(fd) != 0)) {
        state.SkipWithError("plain write failed");
      }
      ::close(fd);
    }
  }
  state.SetBytesProcessed(state.iterations() * kFrames * static_cast<std::int64_t>(kFileBytes));
}

void BM_PlainWrite(benchmark::State& state) { PlainWrites(state, false); }
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

void BM_PlainWriteDurable(benchmark::State& state) { PlainWrites(state, true); }
BENCHMARK(BM_PlainWriteDurable)->Unit(benchmark::kMillisecond);

void BM_SaveToFile(benchmark::State& state) {
  // The bitmaps are made before the timed loop, so that only saving them is measured.
  std::vector<std::unique_ptr<TBitmap>> frames;
  for (int k = 0; k < kFrames; ++k) {
    frames.push_back(std::make_unique<TBitmap>());
    frames.back()->Width = kWidth;
    frames.back()->Height = kHeight;
  }
  for (auto _ : state) {
    for (int k = 0; k < kFrames; ++k) frames[k]->SaveToFile(FileName(k));
  }
  state.SetBytesProcessed(state.iterations() * kFrames * static_cast<std::int64_t>(kFileBytes));
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The durable write is the floor of one pair and the subject of the other: the first ratio shows
  // what saving costs beyond it, the second what fdatasync costs.
  const int status = bench::RunWithRatios(
      argc, argv,
      {{"BM_SaveToFile", "BM_PlainWriteDurable"}, {"BM_PlainWriteDurable", "BM_PlainWrite"}});
  std::filesystem::remove_all(Folder());
  return status;
}
