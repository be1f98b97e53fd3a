// A time of day that tests set by hand. Sleeps are real but short, so the
// playback thread never spins while it waits for a moment that does not come.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/pure/Clock.h"
#include "platform/window/Application.h"

namespace testing_support {

class FakeTime : public platform::TimeSource {
 public:
  std::int64_t MicrosecondsSinceMidnight() const override {
    ++reads_;
    return now_us_.load();
  }
  void SleepFor(std::chrono::microseconds duration, const platform::WakeSignal& wake,
                std::uint64_t seen) const override {
    wake.WaitFor(std::min<std::chrono::microseconds>(duration, std::chrono::microseconds(200)),
                 seen);
  }
  void SetMilliseconds(std::int64_t ms) { now_us_ = ms * 1000; }
  std::int64_t Reads() const { return reads_.load(); }

 private:
  std::atomic<std::int64_t> now_us_{0};
  mutable std::atomic<std::int64_t> reads_{0};
};

inline std::int64_t At(int hours, int minutes, int seconds, int ms) {
  return ((hours * 60LL + minutes) * 60 + seconds) * 1000 + ms;
}

// Processes events until `condition` holds or the deadline passes: generous,
// because a sanitizer build on a busy machine can be slow, and only a failing
// test ever waits that long.
inline bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace testing_support
