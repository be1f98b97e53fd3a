/*
 * Holds a frame image as a size and a shared pixel buffer, null while either side is 0. Resize
 * swaps in a fresh buffer, and drawing goes through MutablePixels, which keeps buffers already
 * handed out unchanged.
 */
#include "platform/pure/Bitmap.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "platform/pure/BmpFile.h"

namespace {
std::atomic<platform::PixelBuffer::Depth> new_depth{platform::PixelBuffer::Depth::kOneBit};
}  // namespace

void platform::SetNewBitmapDepth(PixelBuffer::Depth depth) { new_depth = depth; }

TBitmap::TBitmap() : Canvas(std::make_unique<TCanvas>(*this)) {}

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int value) { Resize(value, height_); }

void TBitmap::SetHeight(int value) { Resize(width_, value); }

// Negative sizes count as 0. On a new image the width alone allocates nothing, as the height is
// still 0; setting the height then allocates once.
void TBitmap::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  // Allocate first: when that fails the image keeps its old size and pixels.
  auto pixels = width > 0 && height > 0
                    ? std::make_shared<platform::PixelBuffer>(width, height, new_depth.load())
                    : nullptr;
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
}

void TBitmap::SaveToFile(const std::string& FileName) const {
  platform::WriteBmpFile(FileName, pixels_.get());
}

platform::Pixel TBitmap::PixelAt(int x, int y) const { return pixels_->PixelAt(x, y); }

platform::PixelBuffer* TBitmap::MutablePixels() {
  // This image's own reference counts as one, so more than one means another holder.
  if (pixels_ && pixels_.use_count() > 1)
    pixels_ = std::make_shared<platform::PixelBuffer>(*pixels_);
  return pixels_.get();
}
