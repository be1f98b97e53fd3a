/*
 * Holds a frame in one of two arrays, one-bit or 32-bit, and the array that is set decides the
 * path taken by reading, drawing and size accounting. Memory for both is requested through the
 * same check against a gate or a process-wide budget, and a refusal becomes an exception. Drawing
 * stays in the one-bit array until a colour it cannot hold arrives; the buffer then converts
 * itself and the same call carries on in 32 bits. A shared atomic count follows these changes, so
 * it must move together with the arrays.
 */
#include "platform/pure/PixelBuffer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "platform/pure/Exceptions.h"
#include "platform/pure/System.h"

namespace platform {
namespace {

// Each constructed buffer accounts for exactly its current Bytes() here: added on allocation,
// exchanged on conversion, taken off by the destructor.
std::atomic<std::size_t> live_bytes{0};

AllocationGate& Gate() {
  static AllocationGate gate;
  return gate;
}

std::size_t DefaultBudget() {
  static const std::size_t budget = [] {
    const std::uint64_t memory = system::PhysicalMemoryBytes();
    // When the memory size is reported as 0, the budget is 4 GiB (2^32 bytes); the result is then
    // capped to what size_t can hold.
    const std::uint64_t half = memory == 0 ? std::uint64_t{1} << 32 : memory / 2;
    return static_cast<std::size_t>(std::min<std::uint64_t>(half, SIZE_MAX));
  }();
  return budget;
}

bool Allowed(std::size_t bytes) {
  if (Gate()) return Gate()(bytes);
  // The sum is formed in 64 bits, so it cannot wrap where size_t has 32.
  return std::uint64_t{live_bytes.load()} + bytes <= DefaultBudget();
}

[[noreturn]] void ThrowOutOfResources(int width, int height) {
  throw EOutOfResources("Nicht genügend Speicher für ein Bild mit " + std::to_string(width) +
                        " × " + std::to_string(height) + " Pixeln.");
}

// Rounds up to whole 32-bit words: width 33 gives 64 / 32 × 4 = 8 bytes, width 0 gives 0.
std::size_t BitStrideFor(int width) { return (static_cast<std::size_t>(width) + 31) / 32 * 4; }

// In 64 bits, also where sizes have 32 (WebAssembly), so that a huge frame
// is refused instead of wrapping round to a small one.
std::uint64_t WantedBytes(int width, int height, PixelBuffer::Depth depth) {
  const auto rows = static_cast<std::uint64_t>(height);
  if (depth == PixelBuffer::Depth::kOneBit) {
    return (static_cast<std::uint64_t>(width) + 31) / 32 * 4 * rows;
  }
  return static_cast<std::uint64_t>(width) * rows * sizeof(Pixel);
}

std::size_t BytesFor(int width, int height, PixelBuffer::Depth depth) {
  return static_cast<std::size_t>(WantedBytes(width, height, depth));
}

// The eight pixels of every byte, highest bit first.
using Octet = std::array<Pixel, 8>;
const std::array<Octet, 256>& Octets() {
  static const std::array<Octet, 256> table = [] {
    std::array<Octet, 256> octets{};
    for (int byte = 0; byte < 256; ++byte) {
      for (int bit = 0; bit < 8; ++bit) {
        // Byte 0xA0 (1010 0000), for example, gives black at pixels 0 and 2 and white at the other
        // six.
        octets[byte][bit] = kOneBitColours[OneBitOf(static_cast<std::uint8_t>(byte), bit)];
      }
    }
    return octets;
  }();
  return table;
}

template <class T>
std::unique_ptr<T[]> AllocateArray(std::size_t count, int width, int height) {
  try {
    // Left uninitialised, as every pixel is written before it is read (not
    // every standard library has make_unique_for_overwrite yet).
    return std::unique_ptr<T[]>(new T[count]);
  } catch (const std::bad_alloc&) {
    ThrowOutOfResources(width, height);
  }
}

}  // namespace

void ExpandBits(const std::uint8_t* bits, int count, Pixel* out) {
  const auto& octets = Octets();
  int x = 0;
  for (; x + 8 <= count; x += 8, ++bits) std::memcpy(out + x, octets[*bits].data(), sizeof(Octet));
  // The rest comes from one further byte, read only if pixels remain: a count of 10 copies eight,
  // then takes the two highest bits of the second byte.
  for (int bit = 0; x < count; ++x, ++bit) out[x] = octets[*bits][bit];
}

PixelBuffer::PixelBuffer(int width, int height, Depth depth)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), stride_(BitStrideFor(width_)) {
  Allocate(depth);
  if (!bits_) {
    std::fill_n(rgb_.get(), static_cast<std::size_t>(width_) * height_, kWhitePixel);
  }
}

PixelBuffer::PixelBuffer(const PixelBuffer& other)
    : width_(other.width_), height_(other.height_), stride_(other.stride_) {
  Allocate(other.GetDepth());
  if (bits_) {
    std::memcpy(bits_.get(), other.bits_.get(), Bytes());
  } else {
    std::memcpy(rgb_.get(), other.rgb_.get(), Bytes());
  }
}

// The members still exist while this body runs, so Bytes() sees the depth the buffer ended with.
PixelBuffer::~PixelBuffer() { live_bytes -= Bytes(); }

std::size_t PixelBuffer::Bytes() const { return BytesFor(width_, height_, GetDepth()); }

void PixelBuffer::Allocate(Depth depth) {
  const std::uint64_t wanted = WantedBytes(width_, height_, depth);
  if (wanted > SIZE_MAX || !Allowed(static_cast<std::size_t>(wanted))) {
    ThrowOutOfResources(width_, height_);
  }
  const auto bytes = static_cast<std::size_t>(wanted);
  // At least one byte is requested even for an empty image, because calloc may return null for
  // zero bytes, and a null bits_ means 32-bit depth.
  if (depth == Depth::kOneBit) {
    // Zeroed, that is white. Fresh memory from the system comes zeroed
    // already, so its pages are first touched where the frame is drawn, on
    // the thread that draws it, and never where it stays white.
    bits_.reset(static_cast<std::uint8_t*>(std::calloc(std::max<std::size_t>(bytes, 1), 1)));
    if (!bits_) ThrowOutOfResources(width_, height_);
  } else {
    rgb_ = AllocateArray<Pixel>(bytes / sizeof(Pixel), width_, height_);
  }
  // Counted only after nothing more can throw: a constructor that fails runs no destructor to take
  // the bytes off again.
  live_bytes += bytes;
}

const std::uint8_t* PixelBuffer::BitRow(int y) const {
  return bits_ ? bits_.get() + static_cast<std::size_t>(y) * stride_ : nullptr;
}

const Pixel* PixelBuffer::Row32(int y) const {
  return rgb_ ? rgb_.get() + static_cast<std::size_t>(y) * width_ : nullptr;
}

Pixel PixelBuffer::PixelAt(int x, int y) const {
  if (!bits_) return Row32(y)[x];
  return kOneBitColours[OneBitAt(BitRow(y), x)];
}

void PixelBuffer::Plot(int x, int y, Pixel color) {
  if (bits_) {
    std::uint8_t& byte = bits_[static_cast<std::size_t>(y) * stride_ + (x >> 3)];
    // Pixel 10 lies in byte 1 under mask 0x80 >> 2 = 0x20.
    const auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
    if (color == kBlackPixel) {
      byte |= mask;
      return;
    }
    if (color == kWhitePixel) {
      byte &= static_cast<std::uint8_t>(~mask);
      return;
    }
    ToThirtyTwoBits();
  }
  rgb_[static_cast<std::size_t>(y) * width_ + x] = color;
}

void PixelBuffer::FillBlock(int top, int bottom, int from, int to, Pixel color) {
  // Tested before the colour, so an empty block never converts the buffer; MarkOneBitSpan also
  // needs from < to.
  if (from >= to || top >= bottom) return;
  if (bits_ && color != kBlackPixel && color != kWhitePixel) ToThirtyTwoBits();
  if (!bits_) {
    for (int y = top; y < bottom; ++y) {
      Pixel* row = rgb_.get() + static_cast<std::size_t>(y) * width_;
      std::fill(row + from, row + to, color);
    }
    return;
  }
  std::uint8_t* row = bits_.get() + static_cast<std::size_t>(top) * stride_;
  for (int y = top; y < bottom; ++y, row += stride_) {
    if (color == kBlackPixel) {
      MarkOneBitSpan<true>(row, from, to);
    } else {
      MarkOneBitSpan<false>(row, from, to);
    }
  }
}

void PixelBuffer::ExpandRow(int y, int from, int to, Pixel* out) const {
  if (from >= to) return;
  if (!bits_) {
    std::memcpy(out, Row32(y) + from, static_cast<std::size_t>(to - from) * sizeof(Pixel));
    return;
  }
  int x = from;
  // ExpandBits starts at a byte's highest bit, so single pixels lead up to the boundary: columns 5
  // to 19 take 5, 6 and 7 here and leave 12 pixels from byte 1. If the range ends sooner, the
  // count left is 0.
  for (; x < to && (x & 7) != 0; ++x) *out++ = PixelAt(x, y);
  ExpandBits(BitRow(y) + (x >> 3), to - x, out);
}

// The one-bit pixels stay until the 32-bit ones are complete, so that a
// refused allocation leaves the buffer as it was.
void PixelBuffer::ToThirtyTwoBits() {
  const std::size_t bytes = BytesFor(width_, height_, Depth::kThirtyTwoBits);
  // The full 32-bit size is requested on top of the one-bit pixels still counted, as both arrays
  // exist during the conversion.
  if (!Allowed(bytes)) ThrowOutOfResources(width_, height_);
  auto rgb = AllocateArray<Pixel>(bytes / sizeof(Pixel), width_, height_);
  for (int y = 0; y < height_; ++y)
    ExpandBits(BitRow(y), width_, rgb.get() + std::size_t(y) * width_);
  live_bytes += bytes;
  // Must come before bits_ is released: Bytes() goes by the current depth and would otherwise take
  // off the new size instead of the old.
  live_bytes -= Bytes();
  rgb_ = std::move(rgb);
  bits_.reset();
}

// The gate is consulted at the next allocation or conversion; buffers already alive keep their
// memory.
void SetAllocationGate(AllocationGate gate) { Gate() = std::move(gate); }

std::size_t LivePixelBytes() { return live_bytes.load(); }

}  // namespace platform
