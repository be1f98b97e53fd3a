#include "../platform/pure/Canvas.h"
#include "Spiralarme.h"
#include "Videofenster.h"

void TFlussspirale::Berechnen() {
  TBildSequenz::Berechnen();
  for (std::size_t i = 0; i < Bilder.size(); ++i) {
    ZeichneSpiralarme(*Bilder[i]->Canvas, *this, static_cast<int>(i));
  }
}
