// Where a line of the spiral or the star ends: round(MitteX + cos a × (Breite
// × f)), round(MitteY − sin a × (Hoehe × f)), f = 1 for the star. The frames
// have each product in extended precision stored as a double, and the sum
// again extended. The same in double is off from that by less than
// (|mitte| + 2 |groesse × f|) × 2^−50 (cos and sin within 2 ulp, the
// products' and the sum's roundings); so where its value lies farther than a
// margin far wider than that from a rounding boundary (a half), it rounds
// alike, and only a value nearer one is computed again the extended way.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pure/Runtime.h"

class TBildSequenz;

struct TPoint {
  int X;
  int Y;
  bool operator==(const TPoint&) const = default;
};

// One axis of a frame: its centre, its size, and whether the value is
// subtracted from the centre (the screen's y grows downwards).
struct TAchse {
  std::int32_t mitte;
  std::int32_t groesse;
  bool abwaerts;
};

// The frames' own computation, given cos a or sin a in extended precision.
int AchseErweitert(const TAchse& Achse, Extended t, double f);

// The same from cos a or sin a in double; empty where the value lies too near
// a half to be sure of its rounding.
std::optional<int> AchseDouble(const TAchse& Achse, double t, double f);

// cos a and sin a in double, as the line ends take them.
struct TRichtung {
  double cos;
  double sin;
};
TRichtung Richtung(double a);

// The end of the line at angle a (stored as a double) in a frame of the sequence.
TPoint Linienende(const TBildSequenz& Sequenz, double a, double f);
