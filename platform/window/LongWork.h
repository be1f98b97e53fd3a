// Long work done in short pieces, so that the windows stay alive and the user
// sees how far it is and can stop it: writing every frame to files. Once the
// work has taken longer than half a second, a modal progress box shows the
// work's name (the file's), "Bild k von n" and "Abbrechen"; nothing else in
// the program reacts meanwhile.
//
// On the desktop the work runs to its end before DoLongWork returns, the box's
// own events between the pieces; Abbrechen ends it once the part in hand is
// complete. In the page, which has one thread, DoLongWork begins the work and
// returns; the pieces run in tasks of about 30 ms, between which the page
// paints, and Abbrechen ends the work at once.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TLongWork {
 public:
  virtual ~TLongWork() = default;
  // How many parts the work has: "Bild k von n" counts them.
  virtual int Parts() const = 0;
  // Does a short piece of the work (a few ms) and returns how many parts are
  // complete. An error ends the work.
  virtual int Continue() = 0;
  // The user ended the work before its end; the work is destroyed after.
  virtual void Cancelled() {}
};

namespace platform {

// Does `work` to its end or until the user cancels it; `then` runs after
// either, told which. Until the box opens the wait cursor is on show. An
// error ends the work without `then`: on the desktop it leaves DoLongWork,
// in the page it goes to the error report.
void DoLongWork(std::unique_ptr<TLongWork> work, const std::string& name,
                std::function<void(bool complete)> then);

// For tests: shows the progress in place of the box, from the first piece
// on, with the parts complete and the box's line, whenever the box would
// show it; true asks to cancel, as Abbrechen does. An empty function
// restores the box.
using ProgressPresenter = std::function<bool(int done, const std::string& text)>;
void SetProgressPresenter(ProgressPresenter presenter);

}  // namespace platform
