#include "platform/pure/Canvas.h"
#include "video/Rauschen.h"
#include "video/Sternstrahlen.h"
#include "video/Videofenster.h"

void TFlussstarnoise::Berechnen() {
  TBildSequenz::Berechnen();
  for (std::size_t i = 0; i < Bilder.size(); ++i) {
    ZeichneSternstrahlen(*Bilder[i]->Canvas, *this, static_cast<int>(i));
    ZeichneRauschen(*Bilder[i]->Canvas, *this, 801);
  }
}
