// The run-time random generator: one 32-bit linear congruential state for the
// whole process, 0 at start and never seeded by the program. Each draw steps
// state := state × 134775813 + 1 (mod 2^32) and returns state × 2^−32, in [0, 1).
// Random() is used on the program's main thread only; a RandomStream gives
// the same values from a state of its own, so that frames drawn on several
// threads take exactly the values the one stream would give them in order.
#pragma once

#include <cstdint>

#include "platform/pure/Runtime.h"

// The generator's state; the program never writes it, tests may.
extern std::uint32_t RandSeed;

Extended Random();

namespace platform {

class RandomStream {
 public:
  explicit RandomStream(std::uint32_t state) : state_(state) {}
  // The next value, as Random() would give it from this state.
  Extended Next();
  // Round(Next() × factor), the same value computed in integers: state ×
  // factor is a product of 32 and 31 bits, which extended precision holds
  // exactly, so its rounding is exact there as well.
  std::int64_t NextRounded(std::int32_t factor);
  std::uint32_t State() const { return state_; }

 private:
  std::uint32_t state_;
};

// The state `draws` draws after `state`, in O(log draws) steps.
std::uint32_t RandomStateAfter(std::uint32_t state, std::uint64_t draws);

}  // namespace platform
