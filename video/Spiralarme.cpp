#include "video/Spiralarme.h"

#include <array>

#include "platform/pure/Canvas.h"
#include "video/Videofenster.h"

namespace {

constexpr int kPunkte = 701;

// What each point index contributes, the same in every frame: f, and the
// angle's part j / 80 × 2 × π, kept extended as it enters the sum.
struct TJeIndex {
  std::array<double, kPunkte> f;
  std::array<Extended, kPunkte> winkel;
};

const TJeIndex& JeIndex() {
  static const TJeIndex tabellen = [] {
    TJeIndex t{};
    for (int j = 0; j < kPunkte; ++j) {
      t.f[j] = static_cast<double>(Extended(j) / 700 / 2 * 1.5);
      t.winkel[j] = Extended(j) / 80 * 2 * Pi;
    }
    return t;
  }();
  return tabellen;
}

// Point j's angle before an arm's own turn: drehung + j / 80 × 2 × π.
Extended Summe(Extended drehung, int j) { return drehung + JeIndex().winkel[j]; }

}  // namespace

Extended Spiraldrehung(int n, int i) { return Extended(i) / Extended(n) * Pi; }

TSpiralwinkel Spiralwinkel(Extended drehung, int j, Extended versatz) {
  return {static_cast<double>(Summe(drehung, j) + versatz), JeIndex().f[j]};
}

TPoint Spiralpunkt(const TBildSequenz& s, int i, int j, Extended versatz) {
  const TSpiralwinkel w = Spiralwinkel(Spiraldrehung(Form2->Bildanzahl, i), j, versatz);
  return Linienende(s, w.a, w.f);
}

void ZeichneSpiralarme(TCanvas& Canvas, const TBildSequenz& Sequenz, int i) {
  // N is the same for every angle of a build.
  const Extended drehung = Spiraldrehung(Form2->Bildanzahl, i);
  const TJeIndex& t = JeIndex();
  // Both arms' points from one sum each, the first arm drawn as they come and
  // the second after it. The first arm's turn of 0 adds nothing to the sum
  // (a sum of extended values is a library call in WebAssembly).
  std::array<TPoint, kPunkte> zweiter;
  Canvas.MoveTo(Sequenz.MitteX, Sequenz.MitteY);
  for (int j = 0; j < kPunkte; ++j) {
    const Extended summe = Summe(drehung, j);
    const TPoint p = Linienende(Sequenz, static_cast<double>(summe), t.f[j]);
    Canvas.LineTo(p.X, p.Y);
    zweiter[static_cast<std::size_t>(j)] =
        Linienende(Sequenz, static_cast<double>(summe + Pi), t.f[j]);
  }
  Canvas.MoveTo(Sequenz.MitteX, Sequenz.MitteY);
  for (const TPoint& p : zweiter) Canvas.LineTo(p.X, p.Y);
}
