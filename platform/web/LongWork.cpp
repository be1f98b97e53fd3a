// Long work in the page: the pieces run in tasks of about kTaskBudgetMs
// (page_progress.js), so that the page paints and the box's Abbrechen is
// heard between them. A cancel ends the work at once: in the page nothing of
// it has been delivered yet. One work at a time: the box is modal.
#include <emscripten/emscripten.h>

#include <utility>

#include "platform/web/private/Page.h"
#include "platform/window/DialogOwner.h"
#include "platform/window/Events.h"
#include "platform/window/LongWork.h"
#include "platform/window/private/LongWorkProgress.h"

namespace platform {
namespace {

constexpr double kTaskBudgetMs = 30;

// The page's cover takes the keyboard from the work's first piece to its end;
// the window it was opened over gets it back then.
struct Running {
  Running(std::unique_ptr<TLongWork> w, const std::string& name, int parts,
          std::function<void(bool complete)> t)
      : work(std::move(w)), progress(name, parts), then(std::move(t)) {}
  const DialogOwner owner;  // outlives the box
  std::unique_ptr<TLongWork> work;
  LongWorkProgress progress;
  std::function<void(bool complete)> then;
};

std::unique_ptr<Running> running;

// One task's pieces; false when the work has ended, and `then` has run.
bool Pieces() {
  const double begun = emscripten_get_now();
  const int parts = running->work->Parts();
  for (;;) {
    const int done = running->work->Continue();
    const bool cancel = running->progress.Update(done);
    if (done >= parts || cancel) {
      if (done < parts) running->work->Cancelled();
      // The work and the box end before `then` goes on.
      std::function<void(bool complete)> then = std::move(running->then);
      running.reset();
      then(done >= parts);
      return false;
    }
    if (emscripten_get_now() - begun >= kTaskBudgetMs) return true;
  }
}

}  // namespace

void DoLongWork(std::unique_ptr<TLongWork> work, const std::string& name,
                std::function<void(bool complete)> then) {
  const int parts = work->Parts();
  running = std::make_unique<Running>(std::move(work), name, parts, std::move(then));
  running->progress.Update(0);
  ondrava_long_work_begin();
}

}  // namespace platform

extern "C" {

// 1 while the work goes on. An error ends it without `then`, in the error report.
EMSCRIPTEN_KEEPALIVE int ondrava_web_long_work_task() {
  if (!platform::running) return 0;
  bool again = false, ended = false;
  platform::Dispatch([&again, &ended] {
    again = platform::Pieces();
    ended = true;
  });
  // An error left Pieces: the work ends there, without `then`.
  if (!ended) platform::running.reset();
  return again ? 1 : 0;
}

// A fault of the page's script or a trap in a piece: the work ends as an error does.
EMSCRIPTEN_KEEPALIVE void ondrava_web_long_work_fault() { platform::running.reset(); }
}
