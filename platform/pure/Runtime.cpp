#include "platform/pure/Runtime.h"

#include <cmath>

std::int64_t Round(Extended x) {
  // llrint follows the current rounding mode, which the program never leaves
  // at anything but to-nearest-even.
  return std::llrint(x);
}

std::string IntToStr(std::int64_t value) { return std::to_string(value); }
