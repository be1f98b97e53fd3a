// The wait cursor is on show while any TBusyCursor lives, however they nest,
// and goes on every way out of the last one, an error's included.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "platform/window/Cursor.h"
#include "platform/window/TestInput.h"

using platform::test_input::WaitCursorShown;

TEST(BusyCursor, ShownWhileAnyLivesHoweverTheyNest) {
  EXPECT_FALSE(WaitCursorShown());
  {
    const TBusyCursor outer;
    EXPECT_TRUE(WaitCursorShown());
    std::optional<TBusyCursor> inner;
    inner.emplace();
    EXPECT_TRUE(WaitCursorShown());
    inner.reset();
    EXPECT_TRUE(WaitCursorShown()) << "the outer one still lives";
  }
  EXPECT_FALSE(WaitCursorShown());
  try {
    const TBusyCursor failing;
    const TBusyCursor nested;
    throw std::runtime_error("a build that failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(WaitCursorShown()) << "after an error";
}
