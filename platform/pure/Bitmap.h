// A frame image: Width × Height pixels with its own drawing surface, kept at
// one bit per pixel while they are black and white (PixelBuffer). Sizing it (Width, then Height)
// gives a white image; a zero width or height gives an image without pixels that ignores drawing.
// The pixels can be handed out as shared, read-only ownership (for the window
// that shows them); drawing afterwards copies them first, so a holder never
// sees them change.
#pragma once

#include <memory>
#include <string>

#include "platform/pure/Canvas.h"
#include "platform/pure/Object.h"
#include "platform/pure/PixelBuffer.h"
#include "platform/pure/Property.h"

class TBitmap : public TObject {
 public:
  TBitmap();
  ~TBitmap() override;

 private:
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  void SetWidth(int value);
  void SetHeight(int value);

 public:
  TProperty<int, TBitmap, &TBitmap::GetWidth, &TBitmap::SetWidth> Width{this};
  TProperty<int, TBitmap, &TBitmap::GetHeight, &TBitmap::SetHeight> Height{this};
  const std::unique_ptr<TCanvas> Canvas;

  // Writes the image as a BMP file; throws EFileError naming the file.
  void SaveToFile(const std::string& FileName) const;

  // The pixel at (x, y), which must lie inside the image.
  platform::Pixel PixelAt(int x, int y) const;
  // Shared, read-only pixels; null for an image without pixels.
  std::shared_ptr<const platform::PixelBuffer> SharedPixels() const { return pixels_; }
  // Pixels to draw into: detached from every other holder first. Null without pixels.
  platform::PixelBuffer* MutablePixels();

 private:
  void Resize(int width, int height);

  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<platform::PixelBuffer> pixels_;
};

namespace platform {
// For benchmarks: the depth images get when they are sized (one bit unless set).
void SetNewBitmapDepth(PixelBuffer::Depth depth);
}  // namespace platform
