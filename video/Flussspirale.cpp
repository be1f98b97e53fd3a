#include "platform/pure/Canvas.h"
#include "video/Spiralarme.h"
#include "video/Videofenster.h"

void TFlussspirale::Berechnen() {
  TBildSequenz::Berechnen();
  for (std::size_t i = 0; i < Bilder.size(); ++i) {
    ZeichneSpiralarme(*Bilder[i]->Canvas, *this, static_cast<int>(i));
  }
}
