// The run-time random generator: one 32-bit linear congruential state for the
// whole process, 0 at start and never seeded by the program. Each draw steps
// state := state × 134775813 + 1 (mod 2^32) and returns state × 2^−32, in [0, 1).
// Used on the program's main thread only.
#pragma once

#include <cstdint>

#include "platform/pure/Runtime.h"

// The generator's state; the program never writes it, tests may.
extern std::uint32_t RandSeed;

Extended Random();
