// A focused push button's keys, the same on every window system: Return
// (the keypad's Enter has its virtual key too) presses it once per press, as
// Space does; a held Return or Space presses it no more.
#pragma once

#include <cstdint>

namespace platform {

enum class ButtonKey {
  kPress,       // the backend clicks the button now
  kIgnore,      // nothing happens, and the window system's control does not see it
  kControlsOwn  // the window system's control has it as it would (Space: pressed on release)
};

ButtonKey OnFocusedButton(std::uint16_t virtual_key, bool repeated);

}  // namespace platform
