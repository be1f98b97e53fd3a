#include "video/Sternstrahlen.h"

#include <array>
#include <cmath>

#include "platform/pure/Canvas.h"
#include "video/Videofenster.h"

TPoint Strahlende(const TBildSequenz& s, int i, int j, Extended d) {
  // Only the angle and the offsets are stored as doubles.
  const double a = static_cast<double>(
      ((Extended(i) / Extended(Form2->Bildanzahl) + Extended(j)) * 2 / 30) * Pi + d);
  const double dx = static_cast<double>(std::cos(Extended(a)) * Extended(s.Breite));
  const double dy = static_cast<double>(std::sin(Extended(a)) * Extended(s.Hoehe));
  return TPoint{static_cast<int>(Round(s.MitteX + Extended(dx))),
                static_cast<int>(Round(s.MitteY - Extended(dy)))};
}

void ZeichneSternstrahlen(TCanvas& Canvas, const TBildSequenz& Sequenz, int i) {
  static constexpr std::array<Extended, 3> kVersatz = {0, Pi / 360, Pi / 180};
  for (int j = 0; j < 30; ++j) {
    for (const Extended d : kVersatz) {
      const TPoint ende = Strahlende(Sequenz, i, j, d);
      Canvas.MoveTo(Sequenz.MitteX, Sequenz.MitteY);
      Canvas.LineTo(ende.X, ende.Y);
    }
  }
}
