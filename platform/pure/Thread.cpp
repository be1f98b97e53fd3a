#include "platform/pure/Thread.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace {

std::atomic<int> running{0};

int NiceFor(TThreadPriority priority) {
  switch (priority) {
    case tpIdle:
      return 19;
    case tpLowest:
      return 10;
    case tpLower:
      return 5;
    case tpNormal:
      return 0;
    case tpHigher:
      return -5;
    case tpHighest:
      return -10;
    case tpTimeCritical:
      return -15;
  }
  return 0;
}

}  // namespace

TThread::~TThread() {
  Terminate();
  WaitFor();
}

void TThread::Resume() {
  if (!thread_.joinable() && !finished_) thread_ = std::thread([this] { Run(); });
}

void TThread::Terminate() {
  terminated_ = true;
  wake_.Notify();
}

void TThread::WaitFor() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

int TThread::Running() { return running.load(); }

void TThread::SetPriority(TThreadPriority value) {
  // The timer slack can only be set by the thread itself, so the priority
  // must be known when it starts.
  if (thread_.joinable() || finished_) {
    throw std::logic_error("TThread: the priority is set before the thread starts");
  }
  priority_ = value;
}

// Runs on the thread itself: both settings act on the calling thread.
void TThread::ApplyPriority() {
  // Without the privilege to raise it the thread simply keeps normal priority.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), NiceFor(priority_));
  if (priority_ > tpNormal) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

void TThread::Run() {
  ++running;
  ApplyPriority();
  try {
    Execute();
  } catch (...) {
    // Ends the thread quietly; its owner finds it finished.
  }
  finished_ = true;
  --running;
}
