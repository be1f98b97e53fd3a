// Noise dots: each a 2 × 2 square at (round(r × Breite), round(r × Hoehe)),
// x drawn before y from the random stream given.
#pragma once

#include <cstdint>

#include "platform/pure/Random.h"

class TBildSequenz;
class TCanvas;

void ZeichneRauschen(TCanvas& Canvas, const TBildSequenz& Sequenz, int Punkte,
                     platform::RandomStream& Zufall);

// The random values one frame of `Punkte` dots takes: two per dot.
constexpr std::uint64_t Zufallswerte(int Punkte) { return 2 * static_cast<std::uint64_t>(Punkte); }
