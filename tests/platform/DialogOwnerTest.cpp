// A box opens over the window the user works in, which gets the keyboard
// back when the box has closed, the same on every backend.
#include <gtest/gtest.h>

#include "platform/window/Backend.h"
#include "platform/window/Controls.h"
#include "platform/window/Form.h"
#include "platform/window/TestInput.h"
#include "tests/support/FakeTime.h"

TEST(DialogOwner, TheFormABoxWasOpenedOverGetsTheKeyboardBackWhenItCloses) {
  TForm form;
  TButton button(form);
  button.SetBounds(8, 8, 100, 25);
  button.TabOrder = 0;
  const auto keyboard_on = [&](const TControl* control) {
    return testing_support::Eventually(
        [&] { return platform::test_input::KeyboardControl(form) == control; });
  };
  form.Show();
  ASSERT_TRUE(keyboard_on(&button));
  {
    const auto box = platform::OpenProgressBox("x.bmp", 2);
    box->Show(1, "Bild 2 von 2");
    EXPECT_TRUE(keyboard_on(nullptr)) << "the box has it while it is open";
  }
  EXPECT_TRUE(keyboard_on(&button)) << "back on the form's control";
}
