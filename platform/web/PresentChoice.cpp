/*
 * Decides from measured costs whether the next present goes through WebGL2 or the 2D canvas.
 * FramesOfSize starts a trial, Measured feeds it one report at a time, and the phase moves from
 * WebGL2 to the canvas to settled, or straight to settled. Path, Measuring and MayUseWebGl only
 * read that state.
 */
#include "platform/web/private/PresentChoice.h"

#include <algorithm>

namespace platform {
namespace {

// Other work of the page's thread between a present and the next task adds
// to what is measured, never takes from it: the least is the present's own.
double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

}  // namespace

PresentChoice::PresentChoice(bool webgl, Forced forced) : webgl_(webgl), forced_(forced) {}

PresentPath PresentChoice::Path() const {
  if (!webgl_ || lost_ || forced_ == Forced::kCanvas) return PresentPath::kCanvas;
  if (forced_ == Forced::kWebGl) return PresentPath::kWebGl;
  switch (phase_) {
    case Phase::kTryingWebGl:
      return PresentPath::kWebGl;
    case Phase::kTryingCanvas:
      return PresentPath::kCanvas;
    case Phase::kSettled:
      break;
  }
  return settled_;
}

bool PresentChoice::Measuring() const {
  return webgl_ && !lost_ && forced_ == Forced::kNone && phase_ != Phase::kSettled;
}

// Neither a lost context nor the canvas's trial makes this false, so the frames can stay on the
// graphics card while WebGL2 may still win.
bool PresentChoice::MayUseWebGl() const {
  return webgl_ && forced_ != Forced::kCanvas &&
         (phase_ != Phase::kSettled || settled_ == PresentPath::kWebGl ||
          forced_ == Forced::kWebGl);
}

void PresentChoice::FramesOfSize(std::int64_t pixels) {
  // Settled at 1,000,000 pixels, frames of 3,999,999 keep the path and 4,000,000 start a new
  // trial; before settling, every call restarts it.
  if (phase_ == Phase::kSettled && pixels < 4 * decided_pixels_) return;
  decided_pixels_ = pixels;
  Try(Phase::kTryingWebGl);
}

void PresentChoice::Measured(double ms) {
  if (!Measuring()) return;
  if (left_out_ > 0) {
    --left_out_;
    return;
  }
  samples_.push_back(ms);
  if (static_cast<int>(samples_.size()) < kMeasured) return;
  const double least = Least(samples_);
  if (phase_ == Phase::kTryingWebGl) {
    webgl_least_ = least;
    if (least <= kClearlyCheapMs) {
      settled_ = PresentPath::kWebGl;
      phase_ = Phase::kSettled;
    } else {
      Try(Phase::kTryingCanvas);
    }
    return;
  }
  // With a canvas least of 2 ms, WebGL2 stays at 3 ms and loses at 3.1.
  settled_ = webgl_least_ <= 1.5 * least ? PresentPath::kWebGl : PresentPath::kCanvas;
  phase_ = Phase::kSettled;
}

void PresentChoice::WebGlLost() {
  lost_ = true;
  // What was measured so far may have been the loss's.
  if (phase_ != Phase::kSettled) Try(Phase::kTryingWebGl);
}

void PresentChoice::WebGlBack() { lost_ = false; }

void PresentChoice::WebGlFailed() { webgl_ = false; }

void PresentChoice::Try(Phase phase) {
  phase_ = phase;
  left_out_ = kLeftOut;
  samples_.clear();
}

}  // namespace platform
