// Which way a window's frames reach the screen: through the graphics card
// (each frame on it once, one number and one quad a refresh) or in software
// (the frame on show expanded to four bytes a pixel and handed to the window
// system). The graphics card is the way unless the window has none, or
// measures it slower: where the card is a software rasteriser or the
// compositing is software (a browser's WebGL2 then reads every frame back
// on the page's thread, at many times the 2D canvas's cost, and says nothing
// of it), so the presenter measures what a present costs its thread: a few
// presents through the card first, and where the least of them is clearly
// cheap, the card stays; else as many in software, and the card stays while
// it costs at most half as much again. The measure is taken again for frames
// of four times the pixels or more, whose balance may differ. A lost card
// (a browser's lost context) sends the frames to software until it is back.
// Pure rules, without a window: the presenter asks them.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

enum class PresentPath { kGpu, kSoftware };

class PresentChoice {
 public:
  // A choice the user made (on the page, the address's #darstellung=webgl or =2d).
  enum class Forced { kNone, kGpu, kSoftware };

  // The presents measured on a path, after the first ones that set up the
  // path are left out; and the cost under which the graphics card
  // is clearly cheap, whatever software would cost.
  static constexpr int kLeftOut = 2;
  static constexpr int kMeasured = 5;
  static constexpr double kClearlyCheapMs = 1.0;

  // The graphics card is there until GpuFailed says otherwise.
  explicit PresentChoice(Forced forced);

  // The path of the next present.
  PresentPath Path() const;
  // Whether the next present's cost is wanted (Measured).
  bool Measuring() const;
  // Whether the graphics card may show the frames prepared: they go to it
  // (once it is there: not while it is lost).
  bool MayUseGpu() const;
  bool GpuLostNow() const { return lost_; }

  // Frames of `pixels` each are prepared.
  void FramesOfSize(std::int64_t pixels);
  // A present on Path() cost the window's thread `ms`.
  void Measured(double ms);
  void GpuLost();
  void GpuBack();
  // The graphics card cannot show the frames (no context, no memory for
  // them): software for good.
  void GpuFailed();

 private:
  enum class Phase { kTryingGpu, kTryingSoftware, kSettled };
  void Try(Phase phase);

  bool gpu_ = true;
  bool lost_ = false;
  Forced forced_;
  Phase phase_ = Phase::kTryingGpu;
  PresentPath settled_ = PresentPath::kGpu;
  std::int64_t decided_pixels_ = 0;
  int left_out_ = kLeftOut;
  std::vector<double> samples_;
  double gpu_least_ = 0;
};

}  // namespace platform
