#include "platform/pure/Random.h"

#include <cmath>

std::uint32_t RandSeed = 0;

namespace platform {
namespace {

constexpr std::uint32_t kMultiplier = 134775813u;
constexpr std::uint32_t kIncrement = 1u;

// state ↦ a · state + c (mod 2^32): the step, and any number of steps composed.
struct Affine {
  std::uint32_t a;
  std::uint32_t c;
  std::uint32_t operator()(std::uint32_t state) const { return a * state + c; }
  // This map after `first`.
  Affine After(const Affine& first) const { return {a * first.a, a * first.c + c}; }
};

}  // namespace

Extended RandomStream::Next() {
  state_ = state_ * kMultiplier + kIncrement;
  return std::ldexp(static_cast<Extended>(state_), -32);
}

std::int64_t RandomStream::NextRounded(std::int32_t factor) {
  state_ = state_ * kMultiplier + kIncrement;
  const std::int64_t product = static_cast<std::int64_t>(state_) * factor;
  const std::int64_t below = product >> 32;  // the floor, for a negative factor too
  const auto rest = static_cast<std::uint32_t>(product);
  constexpr std::uint32_t kHalf = 0x80000000u;
  const bool up = rest > kHalf || (rest == kHalf && (below & 1) != 0);
  return up ? below + 1 : below;
}

std::uint32_t RandomStateAfter(std::uint32_t state, std::uint64_t draws) {
  Affine power{kMultiplier, kIncrement};  // 2^k steps
  Affine total{1, 0};
  for (; draws > 0; draws >>= 1) {
    if (draws & 1) total = power.After(total);
    power = power.After(power);
  }
  return total(state);
}

}  // namespace platform

Extended Random() {
  platform::RandomStream stream(RandSeed);
  const Extended value = stream.Next();
  RandSeed = stream.State();
  return value;
}
