// Where a slider's own keys move the thumb, and a new slider's steps, the
// same on every backend.
#include <gtest/gtest.h>

#include <optional>

#include "platform/window/Controls.h"
#include "platform/window/Events.h"
#include "platform/window/Form.h"
#include "platform/window/SliderReports.h"

TEST(SliderSteps, EachOwnKeyMovesTheThumbWithinTheRangeAndOtherKeysNot) {
  const platform::SliderSteps slider{1, 10, 5, 1, 3};
  struct Case {
    std::uint16_t key;
    std::optional<int> position;
  };
  for (const Case c : {Case{vkRight, 6}, Case{vkUp, 6}, Case{vkLeft, 4}, Case{vkDown, 4},
                       Case{vkPrior, 8}, Case{vkNext, 2}, Case{vkHome, 1}, Case{vkEnd, 10},
                       Case{vkF1, std::nullopt}, Case{vkShift, std::nullopt}}) {
    EXPECT_EQ(platform::PositionAfterKey(c.key, slider), c.position) << c.key;
  }
  EXPECT_EQ(platform::PositionAfterKey(vkPrior, {1, 10, 9, 1, 3}), 10) << "a page beyond Max";
  EXPECT_EQ(platform::PositionAfterKey(vkLeft, {1, 10, 1, 1, 3}), 1) << "a line below Min";
}

TEST(SliderSteps, ANewSliderStepsByOneAndPagesByTwo) {
  TForm form;
  const TTrackBar bar(form);
  EXPECT_EQ(bar.LineSize, 1);
  EXPECT_EQ(bar.PageSize, 2);
}
