#include "platform/window/FormCanvas.h"

#include <utility>

#include "platform/pure/Bitmap.h"

TFormCanvas::TFormCanvas(std::function<bool()> request_repaint)
    : request_repaint_(std::move(request_repaint)) {}

void TFormCanvas::Draw(int X, int Y, const TBitmap* Graphic) {
  if (!Graphic) return;
  std::shared_ptr<const platform::PixelBuffer> pixels = Graphic->SharedPixels();
  if (!pixels) return;
  {
    std::lock_guard lock(mutex_);
    surface_ = Surface{X, Y, std::move(pixels)};
  }
  ++draws_;
  if (draw_observer_) draw_observer_(Graphic);
  // One repaint in flight is enough: it shows whatever surface is current
  // then. A request that could not be made is none: the next draw asks again.
  if (!repaint_pending_.exchange(true) && !request_repaint_()) repaint_pending_ = false;
}

void TFormCanvas::Prepare(const std::vector<std::unique_ptr<TBitmap>>& Graphics) {
  if (!preparer_) return;
  Frames frames;
  frames.reserve(Graphics.size());
  for (const auto& graphic : Graphics) {
    if (graphic && graphic->SharedPixels()) frames.push_back(graphic->SharedPixels());
  }
  preparer_(std::move(frames));
}

TFormCanvas::Surface TFormCanvas::CopySurface() {
  std::lock_guard lock(mutex_);
  return surface_;
}

void TFormCanvas::Clear() {
  std::lock_guard lock(mutex_);
  surface_ = Surface{};
}
