#include "platform/pure/Raster.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform::raster {
namespace {

__extension__ using Int128 = __int128;

Int128 CeilDiv(Int128 a, Int128 b) { return a / b + ((a % b != 0) && (a > 0)); }

struct StepRange {
  Int128 first;
  Int128 last;
  bool Empty() const { return first > last; }
  void Limit(Int128 lo, Int128 hi) {
    first = std::max(first, lo);
    last = std::min(last, hi);
  }
};

// The offsets d for which start + sign · d lies in 0 … extent − 1.
struct Offsets {
  Int128 lo;
  Int128 hi;
};
Offsets OffsetsInside(Int128 start, int sign, int extent) {
  if (sign >= 0) return {-start, extent - 1 - start};
  return {start - (extent - 1), start};
}

// Narrows `range` to the steps whose pixel lies inside: the major axis bounds
// t directly; q(t) is monotone, so the minor axis bounds it through q's inverse.
void ClipSteps(StepRange& range, std::int64_t a0, std::int64_t b0, int sa, int sb, std::int64_t n,
               std::int64_t m, int extent_a, int extent_b) {
  const Offsets along = OffsetsInside(a0, sa, extent_a);
  range.Limit(along.lo, along.hi);
  if (m == 0) {
    if (b0 < 0 || b0 >= extent_b) range.last = range.first - 1;
    return;
  }
  const Offsets across = OffsetsInside(b0, sb, extent_b);
  range.Limit(CeilDiv(Int128{2} * n * across.lo - n, Int128{2} * m),
              CeilDiv(Int128{2} * n * (across.hi + 1) - n, Int128{2} * m) - 1);
}

// Black or white on one-bit pixels. `x` and `y` are the first step's; every
// step lies inside the image (so ints hold them, as the image's own
// arithmetic does), the rows `stride` bytes apart.
//
// A steep line has a pixel of its own in each row: its byte is the last
// one's a row on, and its bit moves only where the line steps across.
template <bool kBlack>
void StepSteepOneBit(std::uint8_t* bits, int stride, int x, int y, int sa, int sb, int steps,
                     std::int64_t remainder, std::int64_t two_m, std::int64_t two_n) {
  std::uint8_t* byte = bits + static_cast<std::ptrdiff_t>(y) * stride + (x >> 3);
  const std::ptrdiff_t next_row = static_cast<std::ptrdiff_t>(sa) * stride;
  unsigned mask = 0x80u >> (x & 7);
  for (;;) {
    *byte =
        kBlack ? static_cast<std::uint8_t>(*byte | mask) : static_cast<std::uint8_t>(*byte & ~mask);
    // Only towards a pixel still to come: the byte stays inside the image.
    if (--steps == 0) return;
    byte += next_row;
    remainder += two_m;
    if (remainder >= two_n) {
      remainder -= two_n;
      if (sb > 0) {
        mask >>= 1;
        if (mask == 0) {
          mask = 0x80u;
          ++byte;
        }
      } else {
        mask <<= 1;
        if (mask == 0x100u) {
          mask = 0x01u;
          --byte;
        }
      }
    }
  }
}

// A flat line's pixels in a row form a run, drawn as one span. The first
// run is as long as the remainder leaves room for; every later one is
// ⌊n / m⌋ or one more, as the remainder says: a row costs one span and no
// step per pixel.
template <bool kBlack>
void StepFlatOneBit(std::uint8_t* bits, int stride, int x, int y, int sa, int sb, int steps,
                    std::int64_t remainder, std::int64_t two_m, std::int64_t two_n) {
  std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * stride;
  const std::ptrdiff_t next_row = static_cast<std::ptrdiff_t>(sb) * stride;
  const auto mark = [&row, sa](int from, int count) {
    if (sa > 0) {
      MarkOneBitSpan<kBlack>(row, from, from + count);
    } else {
      MarkOneBitSpan<kBlack>(row, from - count + 1, from + 1);
    }
  };
  if (two_m == 0) {
    mark(x, steps);
    return;
  }
  std::int64_t run = (two_n - remainder + two_m - 1) / two_m;
  const std::int64_t shorter = two_n / two_m;
  const std::int64_t longer_below = two_n - shorter * two_m;
  remainder += run * two_m - two_n;
  // The row and x move on only towards pixels still to come: they stay inside the image.
  while (run < steps) {
    mark(x, static_cast<int>(run));
    steps -= static_cast<int>(run);
    x += sa * static_cast<int>(run);
    row += next_row;
    run = remainder >= longer_below ? shorter : shorter + 1;
    remainder += run * two_m - two_n;
  }
  mark(x, steps);
}

}  // namespace

void DrawLine(PixelBuffer& image, int x0, int y0, int x1, int y1, Pixel color) {
  const std::int64_t dx = std::int64_t{x1} - x0;
  const std::int64_t dy = std::int64_t{y1} - y0;
  if ((dx == 0 && dy == 0) || image.Width() == 0 || image.Height() == 0) return;
  // Every pixel of the line lies between its end points: both beyond one
  // edge, nothing is drawn; both inside, nothing needs clipping.
  const int w = image.Width(), h = image.Height();
  if ((x0 < 0 && x1 < 0) || (x0 >= w && x1 >= w) || (y0 < 0 && y1 < 0) || (y0 >= h && y1 >= h)) {
    return;
  }
  const bool inside =
      x0 >= 0 && x0 < w && x1 >= 0 && x1 < w && y0 >= 0 && y0 < h && y1 >= 0 && y1 < h;

  // Step along the major axis a; the minor axis b follows
  // q(t) = floor((2·t·m + n) / (2·n)), i.e. t·m / n rounded half up.
  const bool steep = (dy < 0 ? -dy : dy) > (dx < 0 ? -dx : dx);
  const std::int64_t a0 = steep ? y0 : x0;
  const std::int64_t b0 = steep ? x0 : y0;
  const std::int64_t da = steep ? dy : dx;
  const std::int64_t db = steep ? dx : dy;
  const int sa = da < 0 ? -1 : 1;
  const int sb = db < 0 ? -1 : (db > 0 ? 1 : 0);
  const std::int64_t n = da < 0 ? -da : da;
  const std::int64_t m = db < 0 ? -db : db;
  const int extent_a = steep ? image.Height() : image.Width();
  const int extent_b = steep ? image.Width() : image.Height();

  // The steps drawn, first to last: all of them for a line inside.
  std::int64_t first = 0;
  std::int64_t last = n - 1;
  if (!inside) {
    StepRange range{0, n - 1};
    ClipSteps(range, a0, b0, sa, sb, n, m, extent_a, extent_b);
    if (range.Empty()) return;
    first = static_cast<std::int64_t>(range.first);
    last = static_cast<std::int64_t>(range.last);
  }

  // The numerator is positive (t ≥ 0, n > 0), so plain division floors it;
  // from the first step it is n, so q starts at 0 with n over.
  const std::int64_t two_n = 2 * n;
  std::int64_t q = 0;
  std::int64_t remainder = n;
  if (first > 0) {
    const Int128 numerator = Int128{2} * first * m + n;
    q = static_cast<std::int64_t>(numerator / two_n);
    remainder = static_cast<std::int64_t>(numerator - Int128{q} * two_n);
  }
  if (std::uint8_t* bits = image.DrawingBitRow(0);
      bits && (color == kBlackPixel || color == kWhitePixel)) {
    const auto steps = static_cast<int>(last - first + 1);
    const auto a = static_cast<int>(a0 + sa * first);
    const auto b = static_cast<int>(b0 + sb * q);
    const auto stride = static_cast<int>(image.BitStride());
    const auto step =
        steep ? (color == kBlackPixel ? &StepSteepOneBit<true> : &StepSteepOneBit<false>)
              : (color == kBlackPixel ? &StepFlatOneBit<true> : &StepFlatOneBit<false>);
    step(bits, stride, steep ? b : a, steep ? a : b, sa, sb, steps, remainder, 2 * m, two_n);
    return;
  }
  for (std::int64_t t = first; t <= last; ++t) {
    const std::int64_t a = a0 + sa * t;
    const std::int64_t b = b0 + sb * q;
    const auto x = static_cast<int>(steep ? b : a);
    const auto y = static_cast<int>(steep ? a : b);
    image.Plot(x, y, color);
    remainder += 2 * m;
    if (remainder >= two_n) {
      remainder -= two_n;
      ++q;
    }
  }
}

void FillRect(PixelBuffer& image, long long left, long long top, long long right, long long bottom,
              Pixel color) {
  const long long x_from = std::max(left, 0LL);
  const long long x_to = std::min(right, static_cast<long long>(image.Width()));
  const long long y_from = std::max(top, 0LL);
  const long long y_to = std::min(bottom, static_cast<long long>(image.Height()));
  if (x_from >= x_to || y_from >= y_to) return;
  image.FillBlock(static_cast<int>(y_from), static_cast<int>(y_to), static_cast<int>(x_from),
                  static_cast<int>(x_to), color);
}

}  // namespace platform::raster
