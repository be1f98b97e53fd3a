/*
 * Draws the star's rays into each frame, then 801 noise dots.
 */
#include "video/BilderZeichnen.h"
#include "video/Rauschen.h"
#include "video/Sternstrahlen.h"
#include "video/Videofenster.h"

void TFlussstarnoise::Berechnen() {
  TBildSequenz::Berechnen();
  // A count other than the one drawn below would shift the noise of later frames.
  ZeichneJedesBild(*this, Zufallswerte(801),
                   [this](TCanvas& Canvas, int i, platform::RandomStream& Zufall) {
                     ZeichneSternstrahlen(Canvas, *this, i);
                     ZeichneRauschen(Canvas, *this, 801, Zufall);
                   });
}
