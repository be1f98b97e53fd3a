// The line ends of the spiral and the star computed in double, where that is
// sure, against the frames' own computation in extended precision: every
// point of every frame at every frame count 4 … 40, at a sweep of sizes
// (every size up to 64, 16 in WebAssembly; 2^k − 1, 2^k, 2^k + 1 up to 4097;
// the screens' sizes; 8192 to 32767) and at random sizes below 8192 (1000, 20
// in WebAssembly, or ONDRAVA_RANDOM_SIZES). A point's x depends on the width
// alone and its y on the height alone, so each width and each height of the
// sizes is compared once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "video/Linienende.h"
#include "video/Spiralarme.h"
#include "video/Sternstrahlen.h"

namespace {

// One angle of a line's end with its cosine and sine both ways, computed once
// for every size.
struct Winkel {
  double f;
  double cos_double;
  double sin_double;
  Extended cos_extended;
  Extended sin_extended;
};

Winkel Mit(double a, double f) {
  const TRichtung r = Richtung(a);
  return {f, r.cos, r.sin, std::cos(Extended(a)), std::sin(Extended(a))};
}

std::vector<Winkel> SpiralWinkel() {
  std::vector<Winkel> alle;
  for (int n = 4; n <= 40; ++n) {
    for (int i = 0; i < n; ++i) {
      for (const Extended versatz : {Extended(0), Pi}) {
        for (int j = 0; j <= 700; ++j) {
          const TSpiralwinkel w = Spiralwinkel(Spiraldrehung(n, i), j, versatz);
          alle.push_back(Mit(w.a, w.f));
        }
      }
    }
  }
  return alle;
}

std::vector<Winkel> SternWinkel() {
  std::vector<Winkel> alle;
  for (int n = 4; n <= 40; ++n) {
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < 30; ++j) {
        for (const Extended d : {Extended(0), Pi / 360, Pi / 180}) {
          alle.push_back(Mit(Strahlwinkel(n, i, j, d), 1));
        }
      }
    }
  }
  return alle;
}

struct Achsenmass {
  std::int32_t groesse;
  bool abwaerts;  // y, from the sine
};

struct Ergebnis {
  std::uint64_t werte = 0;
  std::uint64_t erweitert = 0;
  std::uint64_t abweichend = 0;
  // Of those computed again, how many double's own rounding would have got wrong.
  std::uint64_t double_falsch = 0;
  std::string erste_abweichung;

  void Dazu(const Ergebnis& e) {
    werte += e.werte;
    erweitert += e.erweitert;
    double_falsch += e.double_falsch;
    if (e.abweichend > 0 && abweichend == 0) erste_abweichung = e.erste_abweichung;
    abweichend += e.abweichend;
  }
};

Ergebnis Vergleiche(const Winkel* anfang, const Winkel* ende, const Achsenmass& mass) {
  const TAchse achse{mass.groesse / 2, mass.groesse, mass.abwaerts};
  Ergebnis e;
  for (const Winkel* w = anfang; w != ende; ++w) {
    const std::optional<int> schnell =
        AchseDouble(achse, mass.abwaerts ? w->sin_double : w->cos_double, w->f);
    ++e.werte;
    const int genau =
        AchseErweitert(achse, mass.abwaerts ? w->sin_extended : w->cos_extended, w->f);
    if (!schnell) {
      ++e.erweitert;
      const double d = (mass.abwaerts ? w->sin_double : w->cos_double) * (mass.groesse * w->f);
      e.double_falsch += std::nearbyint(mass.abwaerts ? achse.mitte - d : achse.mitte + d) != genau;
      continue;
    }
    if (*schnell != genau && e.abweichend++ == 0) {
      e.erste_abweichung = std::string(mass.abwaerts ? "height " : "width ") +
                           std::to_string(mass.groesse) + ", f " + std::to_string(w->f) +
                           ": double " + std::to_string(*schnell) + ", extended " +
                           std::to_string(genau);
    }
  }
  return e;
}

// Every size up to `jede_bis`, and `zufaellige` random ones.
struct Umfang {
  std::int32_t jede_bis;
  int zufaellige;
};

Umfang Pruefumfang() {
#ifdef __wasm__
  Umfang umfang{16, 20};  // extended precision is software here, seven times slower
#else
  Umfang umfang{64, 1000};
#endif
  if (const char* wert = std::getenv("ONDRAVA_RANDOM_SIZES")) umfang.zufaellige = std::atoi(wert);
  return umfang;
}

// Every width and every height of the sweep.
std::vector<Achsenmass> Achsenmasse() {
  const Umfang umfang = Pruefumfang();
  std::set<std::int32_t> masse;
  for (std::int32_t g = 1; g <= umfang.jede_bis; ++g) masse.insert(g);
  for (std::int32_t k = 7; k <= 12; ++k) {
    for (const std::int32_t d : {-1, 0, 1}) masse.insert((1 << k) + d);
  }
  for (const std::int32_t g : {200, 1080, 1920, 2160, 3840, 8192, 16384, 32767}) masse.insert(g);
  std::set<std::int32_t> breiten = masse;
  std::set<std::int32_t> hoehen = masse;
  std::mt19937 zufall(20261217);
  std::uniform_int_distribution<std::int32_t> unter_8192(1, 8191);
  for (int k = 0; k < umfang.zufaellige; ++k) {
    breiten.insert(unter_8192(zufall));
    hoehen.insert(unter_8192(zufall));
  }
  std::vector<Achsenmass> alle;
  for (const std::int32_t b : breiten) alle.push_back({b, false});
  for (const std::int32_t h : hoehen) alle.push_back({h, true});
  return alle;
}

// Compares every measure on up to four cores (one in the page), a block
// of angles that stays in the cache at a time.
Ergebnis VergleicheAlle(const std::vector<Winkel>& winkel) {
  const std::vector<Achsenmass> masse = Achsenmasse();
  constexpr std::size_t kBlock = 2048;
  const std::size_t bloecke = (winkel.size() + kBlock - 1) / kBlock;
  // As many threads as CTest gives the test (PROCESSORS), so that it does not
  // crowd the tests that run beside it.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<Ergebnis> teile(threads);
  const auto arbeite = [&](unsigned t) {
    for (std::size_t b = t; b < bloecke; b += threads) {
      const Winkel* anfang = winkel.data() + b * kBlock;
      const Winkel* ende = winkel.data() + std::min(winkel.size(), (b + 1) * kBlock);
      for (const Achsenmass& mass : masse) teile[t].Dazu(Vergleiche(anfang, ende, mass));
    }
  };
  std::vector<std::thread> helfer;
  for (unsigned t = 1; t < threads; ++t) {
    try {
      helfer.emplace_back(arbeite, t);
    } catch (const std::system_error&) {
      arbeite(t);  // no threads (the page): on this one
    }
  }
  arbeite(0);
  for (std::thread& h : helfer) h.join();
  Ergebnis summe;
  for (const Ergebnis& e : teile) summe.Dazu(e);
  std::printf(
      "%zu widths and heights, %llu coordinates, %llu computed again the extended way (%llu of "
      "them rounded otherwise in double)\n",
      masse.size(), static_cast<unsigned long long>(summe.werte),
      static_cast<unsigned long long>(summe.erweitert),
      static_cast<unsigned long long>(summe.double_falsch));
  return summe;
}

}  // namespace

TEST(Linienende, SpiralPointsInDoubleAreTheExtendedOnes) {
  const Ergebnis e = VergleicheAlle(SpiralWinkel());
  EXPECT_EQ(e.abweichend, 0u) << e.erste_abweichung;
  EXPECT_LT(e.erweitert, e.werte / 1000) << "the double way decides nearly every point";
}

TEST(Linienende, StarRayEndsInDoubleAreTheExtendedOnes) {
  const Ergebnis e = VergleicheAlle(SternWinkel());
  EXPECT_EQ(e.abweichend, 0u) << e.erste_abweichung;
  EXPECT_LT(e.erweitert, e.werte / 1000);
}

// Exact halves are where the two ways could part: ties go to the even
// neighbour, the extended way's decision.
TEST(Linienende, ValuesAtAHalfAreLeftToTheExtendedWay) {
  struct Fall {
    TAchse achse;
    double t;
    double f;
    int erwartet;
  };
  const std::vector<Fall> faelle = {
      {{3, 6, false}, 1.0, 0.75, 8},        // 3 + 4.5 = 7.5 → 8
      {{3, 6, true}, 1.0, 0.75, -2},        // 3 − 4.5 = −1.5 → −2
      {{2, 6, false}, -1.0, 0.75, -2},      // 2 − 4.5 = −2.5 → −2
      {{100, 200, false}, 0.0025, 1, 100},  // 100.5 → 100
  };
  for (const Fall& fall : faelle) {
    EXPECT_FALSE(AchseDouble(fall.achse, fall.t, fall.f)) << fall.achse.mitte << " " << fall.t;
    EXPECT_EQ(AchseErweitert(fall.achse, fall.t, fall.f), fall.erwartet) << fall.achse.mitte;
  }
  // Just beyond the margin the double way decides, and alike; just within it, not.
  const TAchse achse{100, 200, false};
  EXPECT_EQ(AchseDouble(achse, 0.0025 + 2e-9, 1), std::optional<int>(101));
  EXPECT_EQ(AchseDouble(achse, 0.0025 - 2e-9, 1), std::optional<int>(100));
  EXPECT_EQ(AchseDouble(achse, 0.0025 + 2e-10, 1), std::nullopt);
}
