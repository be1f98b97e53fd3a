// A focused button's keys, the same on every backend.
#include <gtest/gtest.h>

#include "platform/window/Controls.h"
#include "platform/window/Events.h"
#include "platform/window/Form.h"
#include "platform/window/TestInput.h"

TEST(ButtonKeys, ReturnAndSpacePressTheFocusedButtonOncePerPressHowLongSoEverHeld) {
  TForm form;
  TButton button(form);
  button.SetBounds(8, 8, 100, 25);
  int clicks = 0;
  button.OnClick = [&](TObject*) { ++clicks; };
  form.Show();
  for (const std::uint16_t key : {vkReturn, vkSpace}) {
    // Zero repeats is a plain tap and five a key held down, and both must give one click. The
    // count is set back to 0 for each pairing because the one handler serves all four.
    for (const int repeats : {0, 5}) {
      clicks = 0;
      platform::test_input::HoldKeyOn(button, key, repeats);
      EXPECT_EQ(clicks, 1) << "key " << key << " with " << repeats << " repeats";
    }
  }
}
