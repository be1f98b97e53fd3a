// Draws an animation's pattern into every frame of a sequence on all cores.
// Frame i goes to whichever thread takes it next and draws its noise from
// the random stream jumped ahead to where drawing frames 0 … i − 1 in order
// would have left it, so the frames are exactly those drawn one after
// another. The calling (main) thread draws too and returns only when every
// helper has ended; the stream is left where drawing all frames in order
// leaves it. When a frame fails, the error goes on from there: the frames
// before it stay, the frames after it are released (their slots empty), and
// the stream is left where that frame began.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/pure/Random.h"

class TBildSequenz;
class TCanvas;

// Draws frame i on its canvas, taking its random values from `Zufall`.
using TBildmaler = std::function<void(TCanvas& Canvas, int i, platform::RandomStream& Zufall)>;

void ZeichneJedesBild(TBildSequenz& Sequenz, std::uint64_t ZufallswerteProBild,
                      const TBildmaler& Maler);

// For tests and benchmarks: how many threads draw, the calling one included;
// 0 restores one per core.
void SetZeichenThreads(unsigned Anzahl);
