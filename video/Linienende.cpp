#include "video/Linienende.h"

#include <cmath>

#include "platform/pure/SinCos.h"
#include "video/Videofenster.h"

namespace {

// Wide margins on the bound of the header: 1e-7 px at every size a screen
// has, and 2^10 times the bound beyond.
constexpr double kSpielraumPx = 1e-7;
constexpr double kSpielraumRelativ = 0x1p-40;

TAchse AchseX(const TBildSequenz& s) { return {s.MitteX, s.Breite, false}; }
TAchse AchseY(const TBildSequenz& s) { return {s.MitteY, s.Hoehe, true}; }

// How near a half a value computed in double may come and still be rounded;
// `radius` is groesse × f.
double Spielraum(std::int32_t mitte, double radius) {
  return kSpielraumPx + (std::abs(double(mitte)) + 2 * std::abs(radius)) * kSpielraumRelativ;
}

}  // namespace

int AchseErweitert(const TAchse& achse, Extended t, double f) {
  const double d = static_cast<double>(t * (Extended(achse.groesse) * f));
  const Extended wert = achse.abwaerts ? achse.mitte - Extended(d) : achse.mitte + Extended(d);
  return static_cast<int>(Round(wert));
}

std::optional<int> AchseDouble(const TAchse& achse, double t, double f) {
  const double radius = double(achse.groesse) * f;
  const double d = t * radius;
  const double wert = achse.abwaerts ? achse.mitte - d : achse.mitte + d;
  const double unten = std::floor(wert);
  // Written so that NaN, too, is never sure.
  if (!(std::abs(wert - unten - 0.5) > Spielraum(achse.mitte, radius))) return std::nullopt;
  return static_cast<int>(static_cast<std::int64_t>(wert - unten < 0.5 ? unten : unten + 1));
}

TRichtung Richtung(double a) {
  const platform::SinCos both = platform::SinCosOf(a);
  return {both.cos, both.sin};
}

TPoint Linienende(const TBildSequenz& s, double a, double f) {
  const TAchse x = AchseX(s);
  const TAchse y = AchseY(s);
  const TRichtung r = Richtung(a);
  const std::optional<int> px = AchseDouble(x, r.cos, f);
  const std::optional<int> py = AchseDouble(y, r.sin, f);
  return {px ? *px : AchseErweitert(x, std::cos(Extended(a)), f),
          py ? *py : AchseErweitert(y, std::sin(Extended(a)), f)};
}
