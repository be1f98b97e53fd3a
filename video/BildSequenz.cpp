#include "video/Videofenster.h"

#include "platform/pure/Random.h"

void TBildSequenz::Berechnen() {
  // In front, but the keyboard stays with the panel the user works from.
  Form2->ShowWithoutFocus();
  Bilder.clear();
  Bilder.resize(static_cast<std::size_t>(Form2->Bildanzahl));
  Hoehe = Form2->ClientHeight;
  Breite = Form2->ClientWidth;
  MitteX = Breite / 2;
  MitteY = Hoehe / 2;
  for (auto& slot : Bilder) {
    // A frame enters its slot only once it has its pixels: when they cannot
    // be had, the build stops with this slot and the rest still empty.
    auto bild = std::make_unique<TBitmap>();
    bild->Width = Breite;
    bild->Height = Hoehe;
    slot = std::move(bild);
  }
}

TBitmap* TBildSequenz::GetBild(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= Bilder.size()) return nullptr;
  return Bilder[static_cast<std::size_t>(index)].get();
}

void TBildSequenz::SetBildanzahl(int n) {
  Form2->Bildanzahl = n;
  Baue(*Form2->Sequenz);
}

void TBildSequenz::Baue(TBildSequenz& Sequenz) {
  TForm2::TBau bau(*Form2);
  if (Form2->Zufallsstart) RandSeed = *Form2->Zufallsstart;
  Sequenz.Zufallsbeginn = RandSeed;
  Sequenz.Berechnen();
  Form2->Canvas->Prepare(Sequenz.Bilder);
}
