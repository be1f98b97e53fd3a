// Long work on the desktop: the pieces one after another, the progress box's
// events between them; a cancel ends the work once the part in hand is
// complete, so that every file written is whole.
#include "platform/window/LongWork.h"
#include "platform/window/private/LongWorkProgress.h"

namespace platform {

void DoLongWork(std::unique_ptr<TLongWork> work, const std::string& name,
                std::function<void(bool complete)> then) {
  bool complete = true;
  {
    const int parts = work->Parts();
    LongWorkProgress progress(name, parts);
    int done = 0;
    bool cancel = progress.Update(0);
    while (done < parts) {
      const int now_done = work->Continue();
      // Once the last part is complete no event runs before the box is gone:
      // a key meant for a window after the work does not go to the box.
      if (now_done >= parts) break;
      cancel = progress.Update(now_done) || cancel;
      if (cancel && now_done > done) {
        work->Cancelled();
        complete = false;
        break;
      }
      done = now_done;
    }
  }
  // The work may hold what `then` goes on with (playback held stopped).
  work.reset();
  then(complete);
}

}  // namespace platform
