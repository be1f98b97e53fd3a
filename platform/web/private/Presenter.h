// How a form's frames reach its canvas on the page (PresentChoice decides
// the path): through WebGL2, every frame prepared (TFormCanvas::Prepare)
// uploaded once as one bit a pixel into a layer of one texture, a present
// choosing the layer; or through the 2D canvas, the frame on show expanded
// to four bytes a pixel into one buffer kept for it, and put. Either way one
// texel or one pixel is one device pixel, the frames unscaled and exact. A
// frame that was not prepared, or that has other colours than black and
// white, goes through the 2D canvas.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pure/PixelBuffer.h"
#include "platform/web/private/PresentChoice.h"
#include "platform/window/FormCanvas.h"

namespace platform {

class Presenter {
 public:
  explicit Presenter(int form);

  void Prepare(TFormCanvas::Frames frames);
  // Shows the surface, or the background colour (0xRRGGBB) for a surface
  // without pixels.
  void Present(const TFormCanvas::Surface& surface, std::uint32_t background);

  // The page's reports: what the last measured present cost, and the
  // context of WebGL2 lost or back.
  void Measured(double ms);
  void Lost();
  void Restored();

 private:
  // WebGL2's context, made at the first frames to prepare; false without one.
  bool HasWebGl();
  void Upload();
  // The layer of `pixels` in the texture, or -1.
  int LayerOf(const PixelBuffer& pixels) const;
  void PresentOnCanvas(const TFormCanvas::Surface& surface);

  int form_;
  bool webgl_tried_ = false;
  PresentChoice choice_;
  // The frames prepared, by layer: not kept alive here, only known again.
  std::vector<std::weak_ptr<const PixelBuffer>> frames_;
  bool uploaded_ = false;
  // The texture's frames: their size, the bytes of a row, and how many rows stand in one texel row.
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  int rows_ = 1;
  std::vector<std::uint8_t> rgba_;  // the 2D canvas's, reused from present to present
};

}  // namespace platform
