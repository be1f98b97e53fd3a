// What every system's threads share: stopping, the priority, and when a step
// is due. How the steps are run is each system's (SystemThread.cpp, web/).
#include "platform/pure/Thread.h"

#include <stdexcept>

void TThread::Terminate() {
  terminated_ = true;
  wake_.Notify();
}

void TThread::SetPriority(TThreadPriority value) {
  // The timer slack can only be set by the thread itself, so the priority
  // must be known when it starts.
  if (started_) {
    throw std::logic_error("TThread: the priority is set before the thread starts");
  }
  priority_ = value;
}

bool TThread::StepDue(std::int64_t now) const {
  return wake_.Generation() != seen_ || next_.DueAt(now);
}

void TThread::RunStep() {
  seen_ = wake_.Generation();
  next_ = Step();
}
