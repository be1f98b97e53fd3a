#include "platform/window/GpuPresenter.h"

namespace platform {

GpuPresenter::GpuPresenter(GraphicsCard& card, PresentChoice::Forced forced)
    : card_(card), choice_(forced) {}

void GpuPresenter::Prepare(TFormCanvas::Frames frames) {
  frames_.assign(frames.begin(), frames.end());
  uploaded_ = false;
  if (frames.empty()) return;
  choice_.FramesOfSize(std::int64_t{frames.front()->Width()} * frames.front()->Height());
  if (!choice_.MayUseGpu()) {
    // Frames the graphics card will not show take none of its memory.
    if (gpu_tried_) Release();
    return;
  }
  if (HasGpu() && !choice_.GpuLostNow()) Upload();
}

bool GpuPresenter::HasGpu() {
  if (!gpu_tried_) {
    gpu_tried_ = true;
    if (!card_.Create()) choice_.GpuFailed();
  }
  return choice_.MayUseGpu();
}

// A frame's rows side by side in the texture where the frame is taller than
// the greatest side a texture may have: `rows_` of them in one texel row.
void GpuPresenter::Upload() {
  uploaded_ = false;
  const std::shared_ptr<const PixelBuffer> first =
      frames_.empty() ? nullptr : frames_.front().lock();
  if (!first || first->GetDepth() != PixelBuffer::Depth::kOneBit) return;
  width_ = first->Width();
  height_ = first->Height();
  stride_ = static_cast<int>(first->BitStride());
  const int greatest = card_.GreatestSide();
  // A card that tells no side (its context not there) holds nothing.
  if (greatest <= 0) {
    choice_.GpuFailed();
    return;
  }
  rows_ = (height_ + greatest - 1) / greatest;
  const Texture texture{stride_ * rows_, (height_ + rows_ - 1) / rows_,
                        static_cast<int>(frames_.size())};
  if (texture.texel_width > greatest || texture.layers > card_.GreatestLayers() || !Hold(texture)) {
    choice_.GpuFailed();
    return;
  }
  for (int layer = 0; layer < texture.layers; ++layer) {
    const std::shared_ptr<const PixelBuffer> frame =
        frames_[static_cast<std::size_t>(layer)].lock();
    if (!frame || frame->Width() != width_ || frame->Height() != height_ || !frame->BitRow(0))
      continue;
    card_.Upload(layer, frame->BitRow(0), texture.texel_width, height_ / rows_,
                 (height_ % rows_) * stride_);
  }
  uploaded_ = true;
}

bool GpuPresenter::Hold(const Texture& texture) {
  if (texture == held_) return true;
  held_ = {};
  if (!card_.Hold(texture.texel_width, texture.texel_rows, texture.layers)) return false;
  held_ = texture;
  return true;
}

void GpuPresenter::Release() {
  card_.Hold(0, 0, 0);
  held_ = {};
}

int GpuPresenter::LayerOf(const PixelBuffer& pixels) const {
  for (std::size_t layer = 0; layer < frames_.size(); ++layer) {
    if (frames_[layer].lock().get() == &pixels) return static_cast<int>(layer);
  }
  return -1;
}

void GpuPresenter::Present(const TFormCanvas::Surface& surface, std::uint32_t background) {
  if (!surface.pixels) {
    card_.Clear(background);
    return;
  }
  if (choice_.Measuring()) card_.MeasureNextPresent();
  if (choice_.Path() == PresentPath::kGpu && uploaded_ && !card_.Held()) {
    choice_.GpuFailed();
    uploaded_ = false;
  }
  if (choice_.Path() == PresentPath::kGpu && uploaded_) {
    if (const int layer = LayerOf(*surface.pixels); layer >= 0) {
      card_.Show(layer, {surface.x, surface.y, width_, height_, stride_, rows_}, background);
      return;
    }
  }
  card_.PresentInSoftware(surface);
}

void GpuPresenter::Measured(double ms) {
  choice_.Measured(ms);
  // Settled on software: the frames leave the graphics card's memory.
  if (uploaded_ && !choice_.MayUseGpu()) {
    Release();
    uploaded_ = false;
  }
}

void GpuPresenter::Lost() {
  choice_.GpuLost();
  held_ = {};  // with the context
  uploaded_ = false;
  card_.RequestPaint();
}

void GpuPresenter::Restored() {
  choice_.GpuBack();
  if (choice_.MayUseGpu()) Upload();
  card_.RequestPaint();
}

}  // namespace platform
