/*
 * Builds frames of pure noise, 1901 dots each, filled in the window's colour.
 */
#include "platform/pure/Canvas.h"
#include "video/BilderZeichnen.h"
#include "video/Rauschen.h"
#include "video/Videofenster.h"

void TFlussflicker::Berechnen() {
  TBildSequenz::Berechnen();
  // Read once before drawing starts, so the drawing threads use a copy and not Form2.
  const TColor farbe = Form2->Color;
  ZeichneJedesBild(*this, Zufallswerte(1901),
                   [this, farbe](TCanvas& Canvas, int, platform::RandomStream& Zufall) {
                     Canvas.Brush->Style = bsSolid;
                     Canvas.Brush->Color = farbe;
                     ZeichneRauschen(Canvas, *this, 1901, Zufall);
                   });
}
