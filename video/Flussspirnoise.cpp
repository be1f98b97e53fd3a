/*
 * Draws the spiral's arms into each frame, then 801 noise dots.
 */
#include "video/BilderZeichnen.h"
#include "video/Rauschen.h"
#include "video/Spiralarme.h"
#include "video/Videofenster.h"

void TFlussspirnoise::Berechnen() {
  TBildSequenz::Berechnen();
  // Must count the same 801 dots as drawn below: 1602 values per frame.
  ZeichneJedesBild(*this, Zufallswerte(801),
                   [this](TCanvas& Canvas, int i, platform::RandomStream& Zufall) {
                     ZeichneSpiralarme(Canvas, *this, i);
                     ZeichneRauschen(Canvas, *this, 801, Zufall);
                   });
}
