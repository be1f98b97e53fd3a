/*
 * Draws one frame's star as 90 lines from the centre, whose ends Linienende rounds to pixels.
 */
#include "video/Sternstrahlen.h"

#include <array>

#include "platform/pure/Canvas.h"
#include "video/Videofenster.h"

double Strahlwinkel(int n, int i, int j, Extended d) {
  // For n = 16, i = 8, j = 1: 1.5 × 2 / 30 × π = π / 10, or 18°, plus d.
  return static_cast<double>(((Extended(i) / Extended(n) + Extended(j)) * 2 / 30) * Pi + d);
}

TPoint Strahlende(const TBildSequenz& s, int i, int j, Extended d) {
  // The star reaches the ellipse of the frame's own size: f = 1.
  return Linienende(s, Strahlwinkel(Form2->Bildanzahl, i, j, d), 1);
}

void ZeichneSternstrahlen(TCanvas& Canvas, const TBildSequenz& Sequenz, int i) {
  static constexpr std::array<Extended, 3> kVersatz = {0, Pi / 360, Pi / 180};
  for (int j = 0; j < 30; ++j) {
    for (const Extended d : kVersatz) {
      const TPoint ende = Strahlende(Sequenz, i, j, d);
      // LineTo moves the pen, so each line must return to the centre first.
      Canvas.MoveTo(Sequenz.MitteX, Sequenz.MitteY);
      Canvas.LineTo(ende.X, ende.Y);
    }
  }
}
