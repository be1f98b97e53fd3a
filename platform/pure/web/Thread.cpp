// The web page's threads: it has one thread, the browser's. A started
// thread's steps run at the browser's animation frames, at the first one at
// or after the moment a step is due (or it was woken), so that what a step
// draws is on the screen at the first refresh after its moment. No frame
// callback is asked for while no thread runs: an idle page costs nothing.
#include <emscripten/html5.h>

#include <algorithm>
#include <vector>

#include "platform/pure/Clock.h"
#include "platform/pure/Thread.h"

namespace {

std::vector<TThread*>& Started() {
  static std::vector<TThread*> started;
  return started;
}

bool frames_asked_for = false;

}  // namespace

// The animation frame loop's way in: every started thread whose step is due.
struct TThreadFrames {
  static EM_BOOL AnimationFrame(double, void*) {
    const std::int64_t now = platform::CurrentTimeSource().MicrosecondsSinceMidnight();
    // A step may stop threads and start others: the list is read afresh each time.
    const std::vector<TThread*> due = Started();
    for (TThread* thread : due) {
      const auto& started = Started();
      if (std::find(started.begin(), started.end(), thread) == started.end()) continue;
      if (thread->Terminated()) {
        Stop(*thread);
      } else if (thread->StepDue(now)) {
        Run(*thread);
      }
    }
    frames_asked_for = !Started().empty();
    return frames_asked_for ? EM_TRUE : EM_FALSE;
  }

  static void Run(TThread& thread) {
    try {
      thread.RunStep();
    } catch (...) {
      // Ends the thread quietly; its owner finds it finished.
      Stop(thread);
    }
  }

  static void Stop(TThread& thread) {
    auto& started = Started();
    const auto it = std::find(started.begin(), started.end(), &thread);
    if (it != started.end()) started.erase(it);
    thread.finished_ = true;
  }
};

TThread::~TThread() { TThreadFrames::Stop(*this); }

void TThread::Resume() {
  if (started_.exchange(true)) return;
  Started().push_back(this);
  // The first step runs at once, as a thread's would.
  TThreadFrames::Run(*this);
  if (!frames_asked_for && !Started().empty()) {
    frames_asked_for = true;
    emscripten_request_animation_frame_loop(&TThreadFrames::AnimationFrame, nullptr);
  }
}

// A step never runs beside the caller: once stopped, the thread is done.
void TThread::WaitFor() {
  if (terminated_) TThreadFrames::Stop(*this);
}

int TThread::Running() { return static_cast<int>(Started().size()); }
