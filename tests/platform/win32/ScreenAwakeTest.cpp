// Keeping the screen awake on Windows, through a seam in place of the system's call.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/win32/private/Internal.h"
#include "platform/window/ScreenAwake.h"

// Keeping the screen awake: the display required from the first hold to the
// end of the last, then continuous alone, each state set once.
TEST(ScreenAwakeOnWindows, TheDisplayIsRequiredWhileAHoldLives) {
  std::vector<DWORD> states;
  platform::SetExecutionStateCall([&states](DWORD state) { states.push_back(state); });
  {
    const TScreenAwake playing;
    EXPECT_EQ(states, (std::vector<DWORD>{ES_CONTINUOUS | ES_DISPLAY_REQUIRED}));
    const TScreenAwake again;
  }
  platform::SetExecutionStateCall(nullptr);
  EXPECT_EQ(states, (std::vector<DWORD>{ES_CONTINUOUS | ES_DISPLAY_REQUIRED, ES_CONTINUOUS}));
}
