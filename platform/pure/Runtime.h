// The run-time helpers the program's arithmetic relies on: the extended type
// (x87 80-bit long double, 64-bit mantissa), pi at that precision, rounding to
// nearest with ties to even, and integer to text.
#pragma once

#include <cstdint>
#include <string>

using Extended = long double;

inline constexpr Extended Pi = 3.14159265358979323846264338327950288419716939937510L;

// Nearest integer, an exact half going to the even neighbour.
std::int64_t Round(Extended x);

std::string IntToStr(std::int64_t value);
