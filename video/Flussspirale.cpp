/*
 * Draws both spiral arms into each frame; the 0 says they take no random values.
 */
#include "video/BilderZeichnen.h"
#include "video/Spiralarme.h"
#include "video/Videofenster.h"

void TFlussspirale::Berechnen() {
  TBildSequenz::Berechnen();
  ZeichneJedesBild(*this, 0, [this](TCanvas& Canvas, int i, platform::RandomStream&) {
    ZeichneSpiralarme(Canvas, *this, i);
  });
}
