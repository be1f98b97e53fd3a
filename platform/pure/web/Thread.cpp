// The web page's threads: it has one thread, the browser's. A started
// thread's steps run at the browser's animation frames, at the first one at
// or after the moment a step is due (or it was woken), so that what a step
// draws is on the screen at the first refresh after its moment. No frame
// callback is asked for while no thread runs: an idle page costs nothing.
// A step that fails is reported once (frames.js) and the steps go on: a
// fault in one frame does not end playback for good.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <exception>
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

extern "C" {
// frames.js: asks for animation frames until one answers 0.
void ondrava_frames_start();
void ondrava_frames_fault(const char* what);
}

// The animation frame loop's way in: every started thread whose step is due.
struct TThreadFrames {
  static bool AnimationFrame() {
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
    return frames_asked_for;
  }

  static void Run(TThread& thread) {
    try {
      thread.RunStep();
    } catch (const std::exception& error) {
      ondrava_frames_fault(error.what());
    } catch (...) {
      ondrava_frames_fault("unbekannter Fehler");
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
    ondrava_frames_start();
  }
}

// A step never runs beside the caller: once stopped, the thread is done.
void TThread::WaitFor() {
  if (terminated_) TThreadFrames::Stop(*this);
}

int TThread::Running() { return static_cast<int>(Started().size()); }

extern "C" EMSCRIPTEN_KEEPALIVE int ondrava_web_animation_frame(double) {
  return TThreadFrames::AnimationFrame() ? 1 : 0;
}
