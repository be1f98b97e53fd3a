// The pixels of one frame image: rows top to bottom, 0xFFRRGGBB, created white.
// Every allocation passes an allocation gate: by default it refuses what would
// take the live pixels of the process past half the physical memory, so a huge
// window ends in an error message instead of the out-of-memory killer. Tests
// install their own gate to make an allocation fail on purpose.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/pure/Color.h"

namespace platform {

class PixelBuffer {
 public:
  // Throws EOutOfResources when the gate refuses or memory runs out.
  PixelBuffer(int width, int height);
  PixelBuffer(const PixelBuffer& other);
  PixelBuffer& operator=(const PixelBuffer&) = delete;
  ~PixelBuffer();

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::size_t Bytes() const;
  Pixel* Row(int y) { return pixels_.get() + static_cast<std::size_t>(y) * width_; }
  const Pixel* Row(int y) const { return pixels_.get() + static_cast<std::size_t>(y) * width_; }
  const Pixel* Data() const { return pixels_.get(); }

 private:
  void Allocate();

  int width_;
  int height_;
  std::unique_ptr<Pixel[]> pixels_;
};

// Returns true to allow an allocation of `bytes`; an empty gate restores the default.
using AllocationGate = std::function<bool(std::size_t bytes)>;
void SetAllocationGate(AllocationGate gate);

// Bytes of pixels alive in the process right now.
std::size_t LivePixelBytes();

}  // namespace platform
