// Where a slider's own keys move the thumb, and a new slider's steps, the
// same on every backend.
#include <gtest/gtest.h>

#include <optional>

#include "platform/window/Controls.h"
#include "platform/window/Events.h"
#include "platform/window/Form.h"
#include "platform/window/SliderReports.h"

TEST(SliderSteps, EachOwnKeyMovesTheThumbWithinTheRangeAndOtherKeysNot) {
  // In order: the least and greatest position, the present position, the step of a line and the
  // step of a page.
  const platform::SliderSteps slider{1, 10, 5, 1, 3};
  struct Case {
    std::uint16_t key;
    std::optional<int> position;
  };
  // Page Up moves towards the maximum, 5 + 3 = 8, and Page Down away from it, 5 - 3 = 2. An empty
  // answer means the key is not the slider's own, which differs from a position that stays the
  // same.
  for (const Case c : {Case{vkRight, 6}, Case{vkUp, 6}, Case{vkLeft, 4}, Case{vkDown, 4},
                       Case{vkPrior, 8}, Case{vkNext, 2}, Case{vkHome, 1}, Case{vkEnd, 10},
                       Case{vkF1, std::nullopt}, Case{vkShift, std::nullopt}}) {
    EXPECT_EQ(platform::PositionAfterKey(c.key, slider), c.position) << c.key;
  }
  // 9 + 3 = 12 is held at 10, and below 1 - 1 = 0 is held at 1. A key that cannot move the thumb
  // further still answers with a position.
  EXPECT_EQ(platform::PositionAfterKey(vkPrior, {1, 10, 9, 1, 3}), 10) << "a page beyond Max";
  EXPECT_EQ(platform::PositionAfterKey(vkLeft, {1, 10, 1, 1, 3}), 1) << "a line below Min";
}

TEST(SliderSteps, ANewSliderStepsByOneAndPagesByTwo) {
  TForm form;
  const TTrackBar bar(form);
  EXPECT_EQ(bar.LineSize, 1);
  EXPECT_EQ(bar.PageSize, 2);
}

TEST(SliderButtons, OnlyTheLeftActsAndOnlyTheReleaseOfItsPressReports) {
  using platform::MouseButton;
  // One object serves the whole test, so whatever a step leaves behind would show in the next
  // ones.
  platform::SliderReports reports;
  for (const MouseButton other : {MouseButton::kRight, MouseButton::kMiddle, MouseButton::kOther}) {
    EXPECT_FALSE(reports.ButtonDown(other).control_acts);
    EXPECT_FALSE(reports.LeftButtonHeld());
    const platform::ButtonAnswer up = reports.ButtonUp(other);
    EXPECT_FALSE(up.control_acts || up.report);
  }
  const platform::ButtonAnswer stray = reports.ButtonUp(MouseButton::kLeft);
  EXPECT_FALSE(stray.control_acts || stray.report) << "a release without its press";

  EXPECT_TRUE(reports.ButtonDown(MouseButton::kLeft).control_acts);
  EXPECT_FALSE(reports.ButtonDown(MouseButton::kRight).control_acts) << "during a drag too";
  // The refused right press must not end the drag the left button began.
  EXPECT_TRUE(reports.LeftButtonHeld());
  const platform::ButtonAnswer release = reports.ButtonUp(MouseButton::kLeft);
  EXPECT_TRUE(release.control_acts && release.report);
  // The first release ended the press, so one press gives one report at most.
  const platform::ButtonAnswer second = reports.ButtonUp(MouseButton::kLeft);
  EXPECT_FALSE(second.control_acts || second.report) << "the window system's second release";
}
