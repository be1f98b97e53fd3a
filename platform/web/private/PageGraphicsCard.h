// The page's side of a form's presenter (GpuPresenter): the graphics card is
// WebGL2, each call one of page_canvas.js's; software is the 2D canvas, the
// frame on show expanded to four bytes a pixel into one buffer kept for it,
// and put.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/GraphicsCard.h"
#include "platform/window/PresentChoice.h"

namespace platform {

class PageGraphicsCard : public GraphicsCard {
 public:
  explicit PageGraphicsCard(int form) : form_(form) {}

  // The page's own choice, from its address.
  static PresentChoice::Forced Forced();

  bool Create() override;
  int GreatestSide() override;
  int GreatestLayers() override;
  bool Hold(int texel_width, int texel_rows, int layers) override;
  void Upload(int layer, const std::uint8_t* bits, int texel_width, int rows, int rest) override;
  bool Held() override;
  void Show(int layer, const LayerPlace& place, std::uint32_t background) override;
  void Clear(std::uint32_t rgb) override;
  void PresentInSoftware(const TFormCanvas::Surface& surface) override;
  void RequestPaint() override;
  void MeasureNextPresent() override;

 private:
  int form_;
  std::vector<std::uint8_t> rgba_;  // the 2D canvas's, reused from present to present
};

}  // namespace platform
