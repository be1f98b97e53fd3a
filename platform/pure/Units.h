// Pixel counts of distinct kinds, so that one is never taken for another:
// - DevicePixels: the pixels of the screen a window is on. Frames are built
//   in them, one frame pixel to one device pixel, and a window's client area
//   is read in them.
// - LogicalPixels: a length at 96 dots per inch, which the screen's density
//   scales into device pixels: the page's CSS pixels, in which it sets a
//   window's size, and the desktop's units.
// Mixing the two, or taking a plain number for either, is a compile error;
// Count() gives the number where a window system wants one.
#pragma once

namespace platform {

template <class Kind>
class Pixels {
 public:
  constexpr explicit Pixels(int count) : count_(count) {}
  constexpr int Count() const { return count_; }
  constexpr bool operator==(const Pixels&) const = default;

 private:
  int count_;
};

using DevicePixels = Pixels<struct DevicePixelKind>;
using LogicalPixels = Pixels<struct LogicalPixelKind>;

// The size of a window's client area.
struct DeviceSize {
  DevicePixels width;
  DevicePixels height;
  constexpr bool operator==(const DeviceSize&) const = default;
};

}  // namespace platform
