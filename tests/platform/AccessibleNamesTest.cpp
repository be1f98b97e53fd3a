// What assistive technology names a control by, the same on every backend.
#include <gtest/gtest.h>

#include "platform/window/Controls.h"
#include "platform/window/Form.h"
#include "platform/window/TestInput.h"

using platform::test_input::LabelOf;

// A label names the control it is for, whatever the tab order and whether
// that was given before or after the label's control.
TEST(AccessibleNames, ALabelNamesItsControlWhateverTheTabOrder) {
  TForm form;
  TLabel speed{form}, count{form};
  TTrackBar speed_bar{form}, count_bar{form};
  TButton button{form};
  speed.FocusControl = &speed_bar;
  button.TabOrder = 0;
  count_bar.TabOrder = 1;
  speed_bar.TabOrder = 2;
  count.FocusControl = &count_bar;
  EXPECT_EQ(LabelOf(speed_bar), &speed);
  EXPECT_EQ(LabelOf(count_bar), &count);
  EXPECT_EQ(LabelOf(button), nullptr);
}
