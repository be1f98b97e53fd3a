#include "platform/pure/Random.h"

#include <cmath>

std::uint32_t RandSeed = 0;

Extended Random() {
  RandSeed = RandSeed * 134775813u + 1u;
  return std::ldexp(static_cast<Extended>(RandSeed), -32);
}
