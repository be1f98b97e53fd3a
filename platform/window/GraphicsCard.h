// What a backend's graphics card and window system do for the presenter
// (GpuPresenter): each call one of the toolkit's, no rule of its own. The
// card holds the frames as one texture of layers, one bit a pixel, eight
// pixels a texel; a frame taller than the card's greatest side has `rows`
// of its rows side by side in one texel row.
#pragma once

#include <cstdint>

#include "platform/window/FormCanvas.h"

namespace platform {

// Where a layer is shown: the frame's top-left corner on the window's
// device pixels, its size, the bytes of one of its rows, and how many of
// its rows stand in one texel row.
struct LayerPlace {
  int x;
  int y;
  int width;
  int height;
  int stride;
  int rows;
};

class GraphicsCard {
 public:
  virtual ~GraphicsCard() = default;

  // The card's context for the window, made at the first frames to show;
  // false where there is none.
  virtual bool Create() = 0;
  // The greatest side a texture may have, and how many layers.
  virtual int GreatestSide() = 0;
  virtual int GreatestLayers() = 0;
  // A texture of `layers` layers of `texel_width` × `texel_rows` texels
  // (false: refused), or none for 0 layers.
  virtual bool Hold(int texel_width, int texel_rows, int layers) = 0;
  // One frame into its layer: `rows` whole texel rows from `bits`, and a
  // last one of `rest` texels.
  virtual void Upload(int layer, const std::uint8_t* bits, int texel_width, int rows, int rest) = 0;
  // Whether the card had the memory for the texture (asked once a present
  // after Hold: asked sooner, the window would wait for every upload).
  virtual bool Held() = 0;
  // `background` is the window's colour (0xRRGGBB), for a card that shows
  // it around the frame.
  virtual void Show(int layer, const LayerPlace& place, std::uint32_t background) = 0;

  // The window system's part: the window in its colour (0xRRGGBB), a
  // surface the card does not show presented in software, and a present
  // asked for.
  virtual void Clear(std::uint32_t rgb) = 0;
  virtual void PresentInSoftware(const TFormCanvas::Surface& surface) = 0;
  virtual void RequestPaint() = 0;
  // The present that follows is measured; its cost comes back through
  // GpuPresenter::Measured.
  virtual void MeasureNextPresent() = 0;
};

}  // namespace platform
