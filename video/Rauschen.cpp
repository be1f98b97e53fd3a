/*
 * Scatters small squares over a frame, two random values each.
 */
#include "video/Rauschen.h"

#include "platform/pure/Canvas.h"
#include "video/Videofenster.h"

void ZeichneRauschen(TCanvas& Canvas, const TBildSequenz& Sequenz, int Punkte,
                     platform::RandomStream& Zufall) {
  for (int k = 0; k < Punkte; ++k) {
    // Two statements fix the order x, then y; as arguments of one call it would be unspecified.
    const auto x = static_cast<int>(Zufall.NextRounded(Sequenz.Breite));
    const auto y = static_cast<int>(Zufall.NextRounded(Sequenz.Hoehe));
    Canvas.Rectangle(x, y, x + 2, y + 2);
  }
}
