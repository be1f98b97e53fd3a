// The desktop systems' threads: the steps run on a thread of their own, which
// sleeps on the time source until the next one is due or it is woken.
#include <algorithm>
#include <chrono>

#include "platform/pure/Clock.h"
#include "platform/pure/System.h"
#include "platform/pure/Thread.h"

namespace {

std::atomic<int> running{0};

// The time of day is looked at again at least this often, in case the
// system clock is set meanwhile.
constexpr std::int64_t kLongestSleepUs = 100000;

}  // namespace

TThread::~TThread() {
  Terminate();
  WaitFor();
}

void TThread::Resume() {
  if (started_.exchange(true)) return;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (...) {
    started_ = false;
    throw;
  }
}

void TThread::WaitFor() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

int TThread::Running() { return running.load(); }

// Runs on the thread itself: both settings act on the calling thread.
void TThread::ApplyPriority() {
  platform::system::SetCurrentThreadPriority(static_cast<int>(priority_.load()) - tpNormal);
}

void TThread::Run() {
  ++running;
  ApplyPriority();
  try {
    const auto now = [] { return platform::CurrentTimeSource().MicrosecondsSinceMidnight(); };
    while (!Terminated()) {
      RunStep();
      for (std::int64_t t = now(); !Terminated() && !StepDue(t); t = now()) {
        platform::CurrentTimeSource().SleepFor(
            std::chrono::microseconds(std::min(next_.due - t, kLongestSleepUs)), wake_, seen_);
      }
    }
  } catch (...) {
    // Ends the thread quietly; its owner finds it finished.
  }
  finished_ = true;
  --running;
}
