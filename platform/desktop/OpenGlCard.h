// A desktop window's graphics card through OpenGL (OneBitGl), for the
// presenter (GpuPresenter): each call with the backend's context current,
// and a present drawn on the window's client area and handed to the window
// system. The backend makes the context, makes it current, readies the
// window and presents; the window system's part of GraphicsCard stays its own.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/desktop/OneBitGl.h"
#include "platform/window/GraphicsCard.h"

namespace platform {

class GpuPresenter;

class OpenGlCard : public GraphicsCard {
 public:
  // Runs `present`, one present through `presenter`, and tells the presenter
  // what it cost the window's thread where that present was to be measured.
  void Timed(GpuPresenter& presenter, const std::function<void()>& present);

  int GreatestSide() override;
  int GreatestLayers() override;
  bool Hold(int texel_width, int texel_rows, int layers) override;
  void Upload(int layer, const std::uint8_t* bits, int texel_width, int rows, int rest) override;
  bool Held() override;
  void Show(int layer, const LayerPlace& place, std::uint32_t background) override;
  void MeasureNextPresent() override { measuring_ = true; }

 protected:
  struct ClientArea {
    int width;
    int height;
  };

  // False where the context is not there.
  virtual bool MakeCurrent() = 0;
  // The window readied for a present, and its client area in device pixels.
  virtual ClientArea ReadyForPresent() = 0;
  // What was drawn to the window system.
  virtual void Present() = 0;
  bool Measuring() const { return measuring_; }

  OneBitGl gl_;

 private:
  bool measuring_ = false;
};

}  // namespace platform
