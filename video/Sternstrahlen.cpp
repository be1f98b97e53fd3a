#include "video/Sternstrahlen.h"

#include <array>

#include "platform/pure/Canvas.h"
#include "video/Videofenster.h"

namespace {

// Ray j's angle in frame i of n before its line's own turn, from teil = i / n:
// ((i / n + j) × 2 / 30) × π, extended as it enters the sum with the turn.
Extended Strahlbasis(Extended teil, int j) { return ((teil + Extended(j)) * 2 / 30) * Pi; }

Extended Teil(int n, int i) { return Extended(i) / Extended(n); }

// The line's angle, stored as a double as the frames have it.
double Winkel(Extended basis, Extended d) { return static_cast<double>(basis + d); }

// The star reaches the ellipse of the frame's own size: f = 1.
TPoint Ende(const TBildSequenz& s, Extended basis, Extended d) {
  return Linienende(s, Winkel(basis, d), 1);
}

}  // namespace

double Strahlwinkel(int n, int i, int j, Extended d) {
  return Winkel(Strahlbasis(Teil(n, i), j), d);
}

TPoint Strahlende(const TBildSequenz& s, int i, int j, Extended d) {
  return Ende(s, Strahlbasis(Teil(Form2->Bildanzahl, i), j), d);
}

void ZeichneSternstrahlen(TCanvas& Canvas, const TBildSequenz& Sequenz, int i) {
  static constexpr std::array<Extended, 3> kVersatz = {0, Pi / 360, Pi / 180};
  // What a frame's rays share is worked out once: in WebAssembly each
  // extended operation is a library call.
  const Extended teil = Teil(Form2->Bildanzahl, i);
  for (int j = 0; j < 30; ++j) {
    const Extended basis = Strahlbasis(teil, j);
    for (const Extended d : kVersatz) {
      const TPoint ende = Ende(Sequenz, basis, d);
      Canvas.MoveTo(Sequenz.MitteX, Sequenz.MitteY);
      Canvas.LineTo(ende.X, ende.Y);
    }
  }
}
