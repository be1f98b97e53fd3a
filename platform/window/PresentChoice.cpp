/*
 * Runs a trial that decides between the card and software, then keeps the result. Path() names the
 * way for the next present; Measured() takes that present's cost and settles the phase, after the
 * card's trial alone or after software's as well. A failed card or a forced choice overrides the
 * phase in Path() without changing it, while a loss also restarts an unfinished trial.
 */
#include "platform/window/PresentChoice.h"

#include <algorithm>

namespace platform {
namespace {

// Other work of the window's thread between a present and the next task adds
// to what is measured, never takes from it: the least is the present's own.
double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

}  // namespace

PresentChoice::PresentChoice(Forced forced) : forced_(forced) {}

PresentPath PresentChoice::Path() const {
  // Tested first, so a lost or failed card gives software even when the card is forced.
  if (!gpu_ || lost_ || forced_ == Forced::kSoftware) return PresentPath::kSoftware;
  if (forced_ == Forced::kGpu) return PresentPath::kGpu;
  switch (phase_) {
    case Phase::kTryingGpu:
      return PresentPath::kGpu;
    case Phase::kTryingSoftware:
      return PresentPath::kSoftware;
    case Phase::kSettled:
      break;
  }
  return settled_;
}

bool PresentChoice::Measuring() const {
  return gpu_ && !lost_ && forced_ == Forced::kNone && phase_ != Phase::kSettled;
}

bool PresentChoice::MayUseGpu() const {
  return gpu_ && forced_ != Forced::kSoftware &&
         (phase_ != Phase::kSettled || settled_ == PresentPath::kGpu || forced_ == Forced::kGpu);
}

void PresentChoice::FramesOfSize(std::int64_t pixels) {
  // Settled at 100000 pixels, 399999 keeps the result and 400000 starts a new trial; before
  // settling, each call restarts it.
  if (phase_ == Phase::kSettled && pixels < 4 * decided_pixels_) return;
  decided_pixels_ = pixels;
  Try(Phase::kTryingGpu);
}

void PresentChoice::Measured(double ms) {
  if (!Measuring()) return;
  // A trial thus ends on its seventh measured call: two dropped, five kept.
  if (left_out_ > 0) {
    --left_out_;
    return;
  }
  samples_.push_back(ms);
  if (static_cast<int>(samples_.size()) < kMeasured) return;
  const double least = Least(samples_);
  if (phase_ == Phase::kTryingGpu) {
    gpu_least_ = least;
    if (least <= kClearlyCheapMs) {
      settled_ = PresentPath::kGpu;
      phase_ = Phase::kSettled;
    } else {
      Try(Phase::kTryingSoftware);
    }
    return;
  }
  // With a least of 2 ms in software, the card stays at 3 ms and loses at 3.1.
  settled_ = gpu_least_ <= 1.5 * least ? PresentPath::kGpu : PresentPath::kSoftware;
  phase_ = Phase::kSettled;
}

void PresentChoice::GpuLost() {
  lost_ = true;
  // What was measured so far may have been the loss's.
  if (phase_ != Phase::kSettled) Try(Phase::kTryingGpu);
}

void PresentChoice::GpuBack() { lost_ = false; }

void PresentChoice::GpuFailed() { gpu_ = false; }

void PresentChoice::Try(Phase phase) {
  phase_ = phase;
  left_out_ = kLeftOut;
  samples_.clear();
}

}  // namespace platform
