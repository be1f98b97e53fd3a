#include "platform/pure/Thread.h"

#include <stdexcept>

#include "platform/pure/System.h"

namespace {

std::atomic<int> running{0};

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
  platform::system::SetCurrentThreadPriority(static_cast<int>(priority_.load()) - tpNormal);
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
