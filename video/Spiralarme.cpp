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

void ZeichneArm(TCanvas& Canvas, const TBildSequenz& s, Extended drehung, Extended versatz) {
  Canvas.MoveTo(s.MitteX, s.MitteY);
  for (int j = 0; j < kPunkte; ++j) {
    const TSpiralwinkel w = Spiralwinkel(drehung, j, versatz);
    const TPoint p = Linienende(s, w.a, w.f);
    Canvas.LineTo(p.X, p.Y);
  }
}

}  // namespace

Extended Spiraldrehung(int n, int i) { return Extended(i) / Extended(n) * Pi; }

TSpiralwinkel Spiralwinkel(Extended drehung, int j, Extended versatz) {
  const TJeIndex& t = JeIndex();
  return {static_cast<double>(drehung + t.winkel[j] + versatz), t.f[j]};
}

TPoint Spiralpunkt(const TBildSequenz& s, int i, int j, Extended versatz) {
  const TSpiralwinkel w = Spiralwinkel(Spiraldrehung(Form2->Bildanzahl, i), j, versatz);
  return Linienende(s, w.a, w.f);
}

void ZeichneSpiralarme(TCanvas& Canvas, const TBildSequenz& Sequenz, int i) {
  // N is the same for every angle of a build.
  const Extended drehung = Spiraldrehung(Form2->Bildanzahl, i);
  ZeichneArm(Canvas, Sequenz, drehung, 0);
  ZeichneArm(Canvas, Sequenz, drehung, Pi);
}
