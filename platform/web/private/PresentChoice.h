// Which way a form's frames reach the page: through WebGL2 (each frame on
// the graphics card once, one uniform and one quad a refresh) or through the
// 2D canvas (the frame on show expanded to four bytes a pixel and put).
// WebGL2 is the way unless the page has none, or measures it slower: where a
// browser's WebGL runs on a software rasteriser or its compositing is
// software, every frame is read back on the page's thread, at many times the
// 2D canvas's cost, and the browser says nothing of it. So the page measures
// what a present costs its thread (from the present to the next task, the
// browser's rendering included): a few presents through WebGL2 first, and
// where the least of them is clearly cheap, WebGL2 stays; else as many
// through the 2D canvas, and WebGL2 stays while it costs at most half as much
// again. The measure is taken again for frames of four times the pixels or
// more, whose balance may differ. A lost context sends the frames to the 2D
// canvas until it is back. Pure rules, without the page: the presenter asks
// them.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

enum class PresentPath { kWebGl, kCanvas };

class PresentChoice {
 public:
  // A page's choice of its own (the address's #darstellung=webgl or =2d).
  enum class Forced { kNone, kWebGl, kCanvas };

  // The presents measured on a path, after the first ones that set up the
  // path's canvas are left out; and the cost under which WebGL2 is clearly
  // cheap, whatever the 2D canvas would cost.
  static constexpr int kLeftOut = 2;
  static constexpr int kMeasured = 5;
  static constexpr double kClearlyCheapMs = 1.0;

  PresentChoice(bool webgl, Forced forced);

  // The path of the next present.
  PresentPath Path() const;
  // Whether the next present's cost is wanted (Measured).
  bool Measuring() const;
  // Whether WebGL2 may show the frames prepared: they go to the graphics
  // card (once its context is there: not while it is lost).
  bool MayUseWebGl() const;
  bool WebGlLostNow() const { return lost_; }

  // Frames of `pixels` each are prepared.
  void FramesOfSize(std::int64_t pixels);
  // A present on Path() cost the page's thread `ms`.
  void Measured(double ms);
  void WebGlLost();
  void WebGlBack();
  // WebGL2 cannot show the frames (no context, no memory for them): the 2D canvas for good.
  void WebGlFailed();

 private:
  enum class Phase { kTryingWebGl, kTryingCanvas, kSettled };
  void Try(Phase phase);

  bool webgl_;
  bool lost_ = false;
  Forced forced_;
  Phase phase_ = Phase::kTryingWebGl;
  PresentPath settled_ = PresentPath::kWebGl;
  std::int64_t decided_pixels_ = 0;
  int left_out_ = kLeftOut;
  std::vector<double> samples_;
  double webgl_least_ = 0;
};

}  // namespace platform
