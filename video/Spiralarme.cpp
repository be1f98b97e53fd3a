#include "video/Spiralarme.h"

#include <cmath>

#include "platform/pure/Canvas.h"
#include "video/Videofenster.h"

TPoint Spiralpunkt(const TBildSequenz& s, int i, int j, Extended versatz) {
  // The named intermediates are stored as doubles, the rest stays extended.
  const double f = static_cast<double>(Extended(j) / 700 / 2 * 1.5);
  const double a = static_cast<double>(Extended(i) / Extended(Form2->Bildanzahl) * Pi +
                                       Extended(j) / 80 * 2 * Pi + versatz);
  const double dx = static_cast<double>(std::cos(Extended(a)) * (Extended(s.Breite) * f));
  const double dy = static_cast<double>(std::sin(Extended(a)) * (Extended(s.Hoehe) * f));
  return TPoint{static_cast<int>(Round(s.MitteX + Extended(dx))),
                static_cast<int>(Round(s.MitteY - Extended(dy)))};
}

namespace {

void ZeichneArm(TCanvas& Canvas, const TBildSequenz& s, int i, Extended versatz) {
  Canvas.MoveTo(s.MitteX, s.MitteY);
  for (int j = 0; j <= 700; ++j) {
    const TPoint p = Spiralpunkt(s, i, j, versatz);
    Canvas.LineTo(p.X, p.Y);
  }
}

}  // namespace

void ZeichneSpiralarme(TCanvas& Canvas, const TBildSequenz& Sequenz, int i) {
  ZeichneArm(Canvas, Sequenz, i, 0);
  ZeichneArm(Canvas, Sequenz, i, Pi);
}
