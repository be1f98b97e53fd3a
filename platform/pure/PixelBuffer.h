// The pixels of one frame image, rows top to bottom, created white. While
// every pixel is black or white they are kept at one bit per pixel, in the
// layout of a two-colour device-independent bitmap: each row padded to 32
// bits, the leftmost pixel in the highest bit, 0 for white and 1 for black.
// The first other colour drawn turns them into 32 bits per pixel
// (0xFFRRGGBB) for good; reading a pixel gives the same colour either way.
// Every allocation passes an allocation gate: by default it refuses what would
// take the live pixels of the process past half the physical memory, so a huge
// window ends in an error message instead of the out-of-memory killer. Tests
// install their own gate to make an allocation fail on purpose.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/pure/Color.h"

namespace platform {

inline constexpr Pixel kBlackPixel = 0xFF000000u;
inline constexpr Pixel kWhitePixel = 0xFFFFFFFFu;
// The colours of a frame of one bit a pixel, by its bit: 0 is white, 1 is
// black. Every window system shows such a frame through this table.
inline constexpr Pixel kOneBitColours[2] = {kWhitePixel, kBlackPixel};
// A one-bit row keeps eight pixels a byte, the leftmost in the highest bit:
// the bit of pixel `k` (0 to 7) of a byte, and of pixel `x` of a row.
constexpr int OneBitOf(std::uint8_t byte, int k) { return (byte >> (7 - k)) & 1; }
constexpr int OneBitAt(const std::uint8_t* row, int x) { return OneBitOf(row[x >> 3], x & 7); }

// Pixels from … to − 1 (from < to) of a one-bit row made black (1) or white
// (0): the bytes at the ends through a mask, those between whole. A line's
// run of pixels along a row is drawn this way too, as one span.
template <bool kBlack>
inline void MarkOneBitSpan(std::uint8_t* row, int from, int to) {
  const int first = from >> 3;
  const int last = (to - 1) >> 3;
  const unsigned head = 0xFFu >> (from & 7);
  const unsigned tail = (0xFF00u >> (((to - 1) & 7) + 1)) & 0xFFu;
  const auto mark = [row](int byte, unsigned mask) {
    row[byte] = kBlack ? static_cast<std::uint8_t>(row[byte] | mask)
                       : static_cast<std::uint8_t>(row[byte] & ~mask);
  };
  if (first == last) {
    mark(first, head & tail);
    return;
  }
  mark(first, head);
  for (int byte = first + 1; byte < last; ++byte) row[byte] = kBlack ? 0xFF : 0x00;
  mark(last, tail);
}

class PixelBuffer {
 public:
  enum class Depth { kOneBit, kThirtyTwoBits };

  // Throws EOutOfResources when the gate refuses or memory runs out.
  PixelBuffer(int width, int height, Depth depth = Depth::kOneBit);
  PixelBuffer(const PixelBuffer& other);
  PixelBuffer& operator=(const PixelBuffer&) = delete;
  ~PixelBuffer();

  int Width() const { return width_; }
  int Height() const { return height_; }
  Depth GetDepth() const { return bits_ ? Depth::kOneBit : Depth::kThirtyTwoBits; }
  std::size_t Bytes() const;

  Pixel PixelAt(int x, int y) const;
  // Drawing, inside the buffer only: a colour other than black and white
  // first turns one-bit pixels into 32-bit ones (EOutOfResources when that fails).
  void Plot(int x, int y, Pixel color);
  // Columns from … to − 1 of rows top … bottom − 1.
  void FillBlock(int top, int bottom, int from, int to, Pixel color);

  // One-bit rows, for showing and saving them as they are; null at 32 bits.
  const std::uint8_t* BitRow(int y) const;
  // The same rows to draw into: bit 1 black, 0 white.
  std::uint8_t* DrawingBitRow(int y) { return const_cast<std::uint8_t*>(BitRow(y)); }
  std::size_t BitStride() const { return stride_; }
  // 32-bit rows; null at one bit.
  const Pixel* Row32(int y) const;
  // Columns from … to − 1 of row y as 32-bit pixels, whatever the depth.
  void ExpandRow(int y, int from, int to, Pixel* out) const;

 private:
  void Allocate(Depth depth);
  void ToThirtyTwoBits();

  int width_;
  int height_;
  std::size_t stride_ = 0;  // bytes per one-bit row
  struct Free {
    void operator()(std::uint8_t* bits) const { std::free(bits); }
  };
  std::unique_ptr<std::uint8_t[], Free> bits_;
  std::unique_ptr<Pixel[]> rgb_;
};

// Expands `count` one-bit pixels starting at the highest bit of `bits` into 32-bit ones.
void ExpandBits(const std::uint8_t* bits, int count, Pixel* out);

// Returns true to allow an allocation of `bytes`; an empty gate restores the default.
using AllocationGate = std::function<bool(std::size_t bytes)>;
void SetAllocationGate(AllocationGate gate);

// Bytes of pixels alive in the process right now.
std::size_t LivePixelBytes();

}  // namespace platform
