// Pixel counts of distinct kinds, so that one is never taken for another:
// - DevicePixels: the pixels of the screen a window is on. Frames are built
//   in them, one frame pixel to one device pixel, and a window's client area
//   is read in them.
// - LogicalPixels: a length at 96 dots per inch, which the screen's density
//   scales into device pixels: the page's CSS pixels, in which it sets a
//   window's size, and the desktop's units.
// Mixing the two, or taking a plain number for either, is a compile error;
// Count() gives the number where a window system wants one. A Scale turns
// one into the other.
#pragma once

#include <cmath>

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

// How many device pixels a logical pixel is on a screen: its dots per inch
// over 96 (Windows), or the ratio the window system gives (Qt).
class Scale {
 public:
  static constexpr Scale OfDotsPerInch(int dpi) { return Scale(dpi, 96); }
  static constexpr Scale OfRatio(double device_per_logical) { return Scale(device_per_logical, 1); }

  // The nearest count, halves away from zero, as Windows rounds.
  DevicePixels ToDevice(LogicalPixels logical) const {
    return DevicePixels(static_cast<int>(std::lround(logical.Count() * numerator_ / denominator_)));
  }
  LogicalPixels ToLogical(DevicePixels device) const {
    return LogicalPixels(static_cast<int>(std::lround(device.Count() * denominator_ / numerator_)));
  }
  // The fewest logical pixels that cover the device pixels.
  LogicalPixels ToLogicalCovering(DevicePixels device) const {
    return LogicalPixels(static_cast<int>(std::ceil(device.Count() * denominator_ / numerator_)));
  }

 private:
  // Kept apart, so that a count times dots per inch is exact before the one division.
  constexpr Scale(double numerator, double denominator)
      : numerator_(numerator), denominator_(denominator) {}
  double numerator_;
  double denominator_;
};

// The size of a window's client area.
struct DeviceSize {
  DevicePixels width;
  DevicePixels height;
  constexpr bool operator==(const DeviceSize&) const = default;
};

}  // namespace platform
