// How a window's frames reach the screen (PresentChoice decides the path):
// through the graphics card, every frame prepared (TFormCanvas::Prepare)
// uploaded once as one bit a pixel into a layer of one texture, a present
// choosing the layer; or in software, the backend's own way. Either way one
// texel or one pixel is one device pixel, the frames unscaled and exact. A
// frame that was not prepared, or that has other colours than black and
// white, is presented in software. The backend translates (GraphicsCard).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/pure/PixelBuffer.h"
#include "platform/window/FormCanvas.h"
#include "platform/window/GraphicsCard.h"
#include "platform/window/PresentChoice.h"

namespace platform {

class GpuPresenter {
 public:
  GpuPresenter(GraphicsCard& card, PresentChoice::Forced forced);

  void Prepare(TFormCanvas::Frames frames);
  // Shows the surface, or the background colour (0xRRGGBB) for a surface
  // without pixels.
  void Present(const TFormCanvas::Surface& surface, std::uint32_t background);

  // The backend's reports: what the last measured present cost its thread,
  // and the card lost (a browser's lost context) or back.
  void Measured(double ms);
  void Lost();
  void Restored();

 private:
  // The card's context, made at the first frames to prepare; false without one.
  bool HasGpu();
  void Upload();
  // The texture the card holds, of layers texel_width × texel_rows.
  struct Texture {
    int texel_width = 0;
    int texel_rows = 0;
    int layers = 0;
    bool operator==(const Texture&) const = default;
  };
  // A texture of that size on the card: the one it holds where it has that
  // size already, so that a rebuild uploads into it again (a new one the card
  // would clear first, and the page would wait for that). False: refused.
  bool Hold(const Texture& texture);
  // The card holds no texture.
  void Release();
  // The layer of `pixels` in the texture, or -1.
  int LayerOf(const PixelBuffer& pixels) const;

  GraphicsCard& card_;
  bool gpu_tried_ = false;
  PresentChoice choice_;
  // The frames prepared, by layer: not kept alive here, only known again.
  std::vector<std::weak_ptr<const PixelBuffer>> frames_;
  Texture held_;
  bool uploaded_ = false;
  // The texture's frames: their size, the bytes of a row, and how many rows
  // stand in one texel row.
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  int rows_ = 1;
};

}  // namespace platform
