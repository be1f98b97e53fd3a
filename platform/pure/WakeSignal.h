// Lets one thread sleep until a deadline unless another thread has something
// new for it: Notify ends every sleep that began before it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>

namespace platform {

class WakeSignal {
 public:
  std::uint64_t Generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
  }
  void Notify() {
    {
      std::lock_guard lock(mutex_);
      ++generation_;
      if (waker_) waker_();
    }
    changed_.notify_all();
  }
  // For the one thread that sleeps on something of the system's instead of
  // WaitFor: Notify calls `waker` (under the signal's lock) until it is reset.
  void SetWaker(std::function<void()> waker) const {
    std::lock_guard lock(mutex_);
    waker_ = std::move(waker);
  }
  // Returns at the deadline, or earlier once the generation differs from `seen`.
  void WaitFor(std::chrono::microseconds duration, std::uint64_t seen) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, duration, [&] { return generation_ != seen; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::uint64_t generation_ = 0;
  mutable std::function<void()> waker_;
};

}  // namespace platform
