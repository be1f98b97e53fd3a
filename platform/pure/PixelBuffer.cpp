#include "platform/pure/PixelBuffer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "platform/pure/Exceptions.h"

namespace platform {
namespace {

std::atomic<std::size_t> live_bytes{0};

AllocationGate& Gate() {
  static AllocationGate gate;
  return gate;
}

std::size_t DefaultBudget() {
  static const std::size_t budget = [] {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) return static_cast<std::size_t>(1) << 32;
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(page_size) / 2;
  }();
  return budget;
}

bool Allowed(std::size_t bytes) {
  if (Gate()) return Gate()(bytes);
  return live_bytes.load() + bytes <= DefaultBudget();
}

[[noreturn]] void ThrowOutOfResources(int width, int height) {
  throw EOutOfResources("Nicht genügend Speicher für ein Bild mit " + std::to_string(width) +
                        " × " + std::to_string(height) + " Pixeln.");
}

}  // namespace

PixelBuffer::PixelBuffer(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  Allocate();
  std::fill_n(pixels_.get(), static_cast<std::size_t>(width_) * height_, ColorToPixel(clWhite));
}

PixelBuffer::PixelBuffer(const PixelBuffer& other) : width_(other.width_), height_(other.height_) {
  Allocate();
  std::copy_n(other.pixels_.get(), static_cast<std::size_t>(width_) * height_, pixels_.get());
}

PixelBuffer::~PixelBuffer() {
  if (pixels_) live_bytes -= Bytes();
}

std::size_t PixelBuffer::Bytes() const {
  return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * sizeof(Pixel);
}

void PixelBuffer::Allocate() {
  if (!Allowed(Bytes())) ThrowOutOfResources(width_, height_);
  try {
    pixels_ = std::make_unique_for_overwrite<Pixel[]>(static_cast<std::size_t>(width_) * height_);
  } catch (const std::bad_alloc&) {
    ThrowOutOfResources(width_, height_);
  }
  live_bytes += Bytes();
}

void SetAllocationGate(AllocationGate gate) { Gate() = std::move(gate); }

std::size_t LivePixelBytes() { return live_bytes.load(); }

}  // namespace platform
