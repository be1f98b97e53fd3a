#include "platform/pure/Canvas.h"
#include "video/Rauschen.h"
#include "video/Videofenster.h"

void TFlussflicker::Berechnen() {
  TBildSequenz::Berechnen();
  for (const auto& bild : Bilder) {
    bild->Canvas->Brush->Style = bsSolid;
    bild->Canvas->Brush->Color = Form2->Color;
    ZeichneRauschen(*bild->Canvas, *this, 1901);
  }
}
