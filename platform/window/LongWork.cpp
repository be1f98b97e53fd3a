// The rules of long work that every backend keeps: the box opens after half a
// second, shows each part as it begins and otherwise at most every 40 ms (each
// time it lets the window system's events run), and Abbrechen is kept until
// the loop acts on it.
#include <utility>

#include "platform/pure/Runtime.h"
#include "platform/window/LongWork.h"
#include "platform/window/private/LongWorkProgress.h"

namespace platform {
namespace {

constexpr auto kBoxAfter = std::chrono::milliseconds(500);
constexpr auto kShownEvery = std::chrono::milliseconds(40);

ProgressPresenter& Presenter() {
  static ProgressPresenter presenter;
  return presenter;
}

// The box's line: the part in hand, "Bild 3 von 40".
std::string ProgressText(int done, int parts) {
  const int in_hand = done < parts ? done + 1 : parts;
  return "Bild " + IntToStr(in_hand) + " von " + IntToStr(parts);
}

}  // namespace

void SetProgressPresenter(ProgressPresenter presenter) { Presenter() = std::move(presenter); }

LongWorkProgress::LongWorkProgress(std::string name, int parts)
    : name_(std::move(name)), parts_(parts) {}

bool LongWorkProgress::Update(int done) {
  const Clock::time_point now = Clock::now();
  if (!open_ && (Presenter() || now - begun_ >= kBoxAfter)) {
    busy_.reset();
    if (!Presenter()) box_ = OpenProgressBox(name_, parts_);
    open_ = true;
  }
  if (!open_ || (done == shown_done_ && now - shown_ < kShownEvery)) return cancel_;
  shown_ = now;
  shown_done_ = done;
  const std::string text = ProgressText(done, parts_);
  const bool asked = box_ ? box_->Show(done, text) : Presenter() && Presenter()(done, text);
  cancel_ = cancel_ || asked;
  return cancel_;
}

}  // namespace platform
