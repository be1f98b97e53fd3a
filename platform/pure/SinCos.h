// The sine and cosine of one angle. In WebAssembly both come from one
// reduction of the angle (GCC makes the two calls one itself elsewhere);
// the values are the C library's either way.
#pragma once

#include <cmath>

namespace platform {

struct SinCos {
  double sin;
  double cos;
};

inline SinCos SinCosOf(double angle) {
#ifdef __EMSCRIPTEN__
  SinCos both{};
  ::sincos(angle, &both.sin, &both.cos);
  return both;
#else
  return {std::sin(angle), std::cos(angle)};
#endif
}

}  // namespace platform
