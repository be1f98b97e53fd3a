#include "../platform/pure/Canvas.h"
#include "Rauschen.h"
#include "Videofenster.h"

void TFlussflicker::Berechnen() {
  TBildSequenz::Berechnen();
  for (const auto& bild : Bilder) {
    bild->Canvas->Brush->Style = bsSolid;
    bild->Canvas->Brush->Color = Form2->Color;
    ZeichneRauschen(*bild->Canvas, *this, 1901);
  }
}
