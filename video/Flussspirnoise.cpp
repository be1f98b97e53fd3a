#include "platform/pure/Canvas.h"
#include "video/Rauschen.h"
#include "video/Spiralarme.h"
#include "video/Videofenster.h"

void TFlussspirnoise::Berechnen() {
  TBildSequenz::Berechnen();
  for (std::size_t i = 0; i < Bilder.size(); ++i) {
    ZeichneSpiralarme(*Bilder[i]->Canvas, *this, static_cast<int>(i));
    ZeichneRauschen(*Bilder[i]->Canvas, *this, 801);
  }
}
