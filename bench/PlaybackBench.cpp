// Plays a 16-frame 800 × 600 spiral for a few seconds per delay and prints
// what playback costs and how punctual it is: CPU seconds of the whole
// process per second of playback, and how late each frame change came after
// its boundary (median, 99th percentile, maximum), beside a loop that polls
// the clock without pause as a comparison. Also: how long StopVideo takes;
// and, at 800 × 600 and 1920 × 1080, 40 ms and 1 ms, the frames kept at one
// bit per pixel against frames kept at 32 bits as before (three runs each,
// taken in turn), with the ratio of the CPU medians. On Linux the windows are
// Qt's offscreen ones; the Windows build paints real windows (under Wine:
// tests/win32/session.sh wine build-windows/bench/playback_bench.exe).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "bench/PlaybackHost.h"
#include "platform/pure/Bitmap.h"
#include "platform/pure/Clock.h"
#include "platform/window/Application.h"
#include "video/Videofenster.h"

namespace {

constexpr int kSeconds = 3;

using bench::ProcessCpuSeconds;
using bench::RunMessagesFor;

struct Draw {
  std::int64_t tod_us;
  const TBitmap* frame;
};

class Recorder {
 public:
  Recorder() {
    draws_.reserve(100000);
    Form2->Canvas->SetDrawObserver([this](const TBitmap* frame) {
      const std::int64_t now = platform::CurrentTimeSource().MicrosecondsSinceMidnight();
      std::lock_guard lock(mutex_);
      draws_.push_back({now, frame});
    });
  }
  ~Recorder() { Form2->Canvas->SetDrawObserver(nullptr); }
  std::vector<Draw> Take() {
    std::lock_guard lock(mutex_);
    return std::move(draws_);
  }

 private:
  std::mutex mutex_;
  std::vector<Draw> draws_;
};

// When the frame drawn at `tod_us` became due: at the last multiple of the
// delay, or a millisecond later where the rounded time of day lags there.
std::int64_t DueUs(std::int64_t tod_us, int delay) {
  const std::int64_t ms = tod_us / 1000;
  const std::int64_t boundary = ms / delay * delay;
  const auto index_at = [&](std::int64_t m) {
    return TVideoThread::Bildindex(static_cast<double>(static_cast<long double>(m) / 86400000),
                                   delay, 16);
  };
  const bool lags = boundary < ms && index_at(boundary) != index_at(ms);
  return (lags ? boundary + 1 : boundary) * 1000;
}

struct Figures {
  double cpu_per_second = 0;
  double median_ms = 0, p99_ms = 0, max_ms = 0;
  std::size_t changes = 0, skipped = 0;
};

Figures Evaluate(const std::vector<Draw>& draws, double cpu_per_second, int delay) {
  std::map<const TBitmap*, int> index_of;
  for (int i = 0; i < Form2->Bildanzahl; ++i) index_of[Form2->Sequenz->GetBild(i)] = i;
  Figures f;
  f.cpu_per_second = cpu_per_second;
  std::vector<double> late_ms;
  // The first draw of a run comes whenever playback starts, not at a boundary.
  for (std::size_t k = 1; k < draws.size(); ++k) {
    late_ms.push_back((draws[k].tod_us - DueUs(draws[k].tod_us, delay)) / 1000.0);
    const int expected = (index_of[draws[k - 1].frame] + 1) % Form2->Bildanzahl;
    if (index_of[draws[k].frame] != expected) ++f.skipped;
  }
  f.changes = late_ms.size();
  if (late_ms.empty()) return f;
  std::sort(late_ms.begin(), late_ms.end());
  f.median_ms = late_ms[late_ms.size() / 2];
  f.p99_ms = late_ms[std::min(late_ms.size() - 1, late_ms.size() * 99 / 100)];
  f.max_ms = late_ms.back();
  return f;
}

Figures PlayWithTheProgram(int delay) {
  Form2->Verzoegerung = delay;
  Recorder recorder;
  const double cpu = ProcessCpuSeconds();
  Form2->StartVideo();
  RunMessagesFor(std::chrono::seconds(kSeconds));
  Form2->StopVideo();
  return Evaluate(recorder.Take(), (ProcessCpuSeconds() - cpu) / kSeconds, delay);
}

// The loop as first described: poll the clock without pause.
Figures PlaySpinning(int delay) {
  Form2->Verzoegerung = delay;
  Recorder recorder;
  std::atomic<bool> stop{false};
  const double cpu = ProcessCpuSeconds();
  std::thread spinner([&] {
    std::int64_t last = -1;
    while (!stop) {
      const std::int64_t index = TVideoThread::Bildindex(Time(), Form2->Verzoegerung, 16);
      if (index != last)
        Form2->Canvas->Draw(0, 0, Form2->Sequenz->GetBild(static_cast<int>(index)));
      last = index;
    }
  });
  RunMessagesFor(std::chrono::seconds(kSeconds));
  stop = true;
  spinner.join();
  return Evaluate(recorder.Take(), (ProcessCpuSeconds() - cpu) / kSeconds, delay);
}

void Print(const char* loop, int delay, const Figures& f) {
  std::printf(
      "%-9s delay %3d ms  cpu %.4f s/s  changes %5zu  skipped %3zu  late median %.3f ms  p99 %.3f "
      "ms  max %.3f ms\n",
      loop, delay, f.cpu_per_second, f.changes, f.skipped, f.median_ms, f.p99_ms, f.max_ms);
}

void MeasureStopVideo() {
  std::vector<double> us;
  for (const int delay : {1, 40, 300}) {
    Form2->Verzoegerung = delay;
    for (int k = 0; k < 30; ++k) {
      Form2->StartVideo();
      RunMessagesFor(std::chrono::milliseconds(3 + k % 7));
      const auto start = std::chrono::steady_clock::now();
      Form2->StopVideo();
      us.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count());
    }
  }
  std::sort(us.begin(), us.end());
  std::printf(
      "StopVideo over %zu stops at delays 1, 40, 300 ms: median %.3f ms  p99 %.3f ms  max %.3f "
      "ms\n",
      us.size(), us[us.size() / 2] / 1000, us[us.size() * 99 / 100] / 1000, us.back() / 1000);
}

// Frames of one size at one depth, played at one delay, `rounds` times in
// turn with the other depth, so that both meet the machine alike.
struct Subject {
  int width, height;
  platform::PixelBuffer::Depth depth;
  int delay;
  std::vector<Figures> runs;
};

const char* DepthName(platform::PixelBuffer::Depth depth) {
  return depth == platform::PixelBuffer::Depth::kOneBit ? "1 bit " : "32 bit";
}

void CompareDepths(int rounds) {
  std::vector<Subject> subjects;
  for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
    for (const int delay : {40, 1}) {
      for (const auto depth :
           {platform::PixelBuffer::Depth::kThirtyTwoBits, platform::PixelBuffer::Depth::kOneBit}) {
        subjects.push_back({w, h, depth, delay, {}});
      }
    }
  }
  for (int round = 0; round < rounds; ++round) {
    for (Subject& s : subjects) {
      platform::SetNewBitmapDepth(s.depth);
      Form2->ClientWidth = s.width;
      Form2->ClientHeight = s.height;
      Form2->Sequenz = TBildSequenz::Create<TFlussspirale>();
      s.runs.push_back(PlayWithTheProgram(s.delay));
    }
  }
  platform::SetNewBitmapDepth(platform::PixelBuffer::Depth::kOneBit);
  const auto median_cpu = [](const Subject& s) {
    std::vector<double> cpu;
    for (const Figures& f : s.runs) cpu.push_back(f.cpu_per_second);
    std::sort(cpu.begin(), cpu.end());
    return cpu[cpu.size() / 2];
  };
  for (std::size_t k = 0; k + 1 < subjects.size(); k += 2) {
    const Subject& before = subjects[k];
    const Subject& now = subjects[k + 1];
    for (const Subject* s : {&before, &now}) {
      std::size_t skipped = 0, changes = 0;
      for (const Figures& f : s->runs) {
        skipped += f.skipped;
        changes += f.changes;
      }
      std::printf("%4d × %4d %s delay %2d ms: cpu median %.4f s/s  skipped %zu of %zu changes\n",
                  s->width, s->height, DepthName(s->depth), s->delay, median_cpu(*s), skipped,
                  changes);
    }
    std::printf("ratio of medians, cpu at 1 bit / at 32 bits: %.2f\n",
                median_cpu(now) / median_cpu(before));
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::ChooseDisplay();
  TApplication application(argc, argv);
  Application->Initialize();
  Application->CreateForm(Form2);
  Form2->ClientWidth = 800;
  Form2->ClientHeight = 600;
  Form2->Sequenz = TBildSequenz::Create<TFlussspirale>();
  std::printf("16 frames of %d × %d, %d s per run\n", Form2->Sequenz->Breite, Form2->Sequenz->Hoehe,
              kSeconds);
  // ONDRAVA_HIDDEN=1 measures the playback loop without the window's painting.
  if (std::getenv("ONDRAVA_HIDDEN")) Form2->Visible = false;
  for (const int delay : {40, 2, 1}) {
    Print("sleeping", delay, PlayWithTheProgram(delay));
    Print("spinning", delay, PlaySpinning(delay));
  }
  MeasureStopVideo();
  // The frames as they are kept now (one bit per pixel, expanded when painted)
  // against frames kept at 32 bits per pixel as before.
  CompareDepths(3);
  return 0;
}
