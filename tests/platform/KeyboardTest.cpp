// Where the keyboard goes on a form, the same on every backend.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/window/Controls.h"
#include "platform/window/Form.h"
#include "platform/window/Keyboard.h"
#include "platform/window/TestInput.h"
#include "tests/support/FakeTime.h"

namespace {

struct TwoButtons {
  TwoButtons() {
    first.SetBounds(8, 8, 100, 25);
    second.SetBounds(8, 40, 100, 25);
    first.TabOrder = 0;
    second.TabOrder = 1;
  }
  TForm form;
  TLabel label{form};
  TButton second{form};  // made first: the tab order, not the making, counts
  TButton first{form};
};

}  // namespace

TEST(Keyboard, TheControlThatHadItWhileEnabledElseTheFirstEnabledInTheTabOrder) {
  TwoButtons f;
  using platform::KeyboardOnActivation;
  EXPECT_FALSE(platform::FormIsAStopOfItsOwn(f.form));
  EXPECT_EQ(KeyboardOnActivation(f.form, nullptr), &f.first);
  EXPECT_EQ(KeyboardOnActivation(f.form, &f.second), &f.second);
  EXPECT_EQ(KeyboardOnActivation(f.form, &f.label), &f.first) << "a label is no stop";
  f.second.Enabled = false;
  EXPECT_EQ(KeyboardOnActivation(f.form, &f.second), &f.first);
  f.first.Enabled = false;
  EXPECT_EQ(KeyboardOnActivation(f.form, nullptr), nullptr) << "the form itself";

  TForm empty;
  EXPECT_TRUE(platform::FormIsAStopOfItsOwn(empty));
  EXPECT_EQ(KeyboardOnActivation(empty, nullptr), nullptr);
}

// The form hides between the shows, and another window takes the keyboard,
// as the window system gives it on from a window that hides.
TEST(Keyboard, AFormShownGivesItToItsFirstEnabledControlAndShownAgainToTheOneThatHadIt) {
  TwoButtons f;
  TForm other;
  const auto has_it = [&](const TControl& control) {
    return testing_support::Eventually(
        [&] { return platform::test_input::KeyboardControl(f.form) == &control; });
  };
  const auto has_none = [&] {
    return testing_support::Eventually(
        [&] { return platform::test_input::KeyboardControl(f.form) == nullptr; });
  };
  f.first.Enabled = false;
  f.form.Show();
  EXPECT_TRUE(has_it(f.second)) << "the first enabled";

  f.first.Enabled = true;
  f.form.Visible = false;
  other.Show();
  ASSERT_TRUE(has_none());
  f.form.Show();
  EXPECT_TRUE(has_it(f.second)) << "back to the one that had it, not the first";

  f.form.Visible = false;
  other.Show();
  ASSERT_TRUE(has_none());
  f.second.Enabled = false;
  f.form.Show();
  EXPECT_TRUE(has_it(f.first)) << "the one that had it is no longer enabled";
}

// Tab's round: the enabled controls in the tab order, then round again.
TEST(Keyboard, TabGoesRoundTheEnabledControlsInTheTabOrder) {
  TwoButtons f;
  TButton third{f.form};
  third.TabOrder = 2;
  f.second.Enabled = false;
  EXPECT_EQ(platform::TabStops(f.form), (std::vector<TControl*>{&f.first, &third}));
  struct Step {
    int count, at;
    bool backwards;
    int next;
  };
  for (const Step& step :
       {Step{3, -1, false, 0}, Step{3, -1, true, 2}, Step{3, 0, false, 1}, Step{3, 2, false, 0},
        Step{3, 0, true, 2}, Step{1, 0, false, 0}, Step{0, -1, false, -1}, Step{3, 7, false, 0}}) {
    EXPECT_EQ(platform::NextInRound(step.count, step.at, step.backwards), step.next)
        << step.count << " stops from " << step.at << (step.backwards ? " backwards" : "");
  }
}

// The real Tab key, through the window system's own round (its focus chain
// or dialog manager, which the tab order is given to): the enabled controls
// in the tab order, a label none, the window's own stops where it has any
// (the page's caption buttons), round again.
TEST(Keyboard, TheTabKeyGoesRoundTheEnabledControlsInTheTabOrder) {
  TForm form;
  TButton b0{form}, b1{form}, b2{form}, disabled{form};
  TTrackBar bar{form};
  TLabel label{form};
  int top = 8;
  for (TControl* control : std::initializer_list<TControl*>{&b0, &b1, &b2, &disabled, &bar}) {
    control->SetBounds(8, top, 100, 25);
    top += 30;
  }
  b2.TabOrder = 0;
  bar.TabOrder = 1;
  disabled.TabOrder = 2;
  b0.TabOrder = 3;
  b1.TabOrder = 4;
  disabled.Enabled = false;
  form.Show();
  const auto keyboard_on = [&](const TControl* control) {
    return testing_support::Eventually(
        [&] { return platform::test_input::KeyboardControl(form) == control; });
  };
  ASSERT_TRUE(keyboard_on(&b2));
  std::vector<const TControl*> round{&bar, &b0, &b1};
  round.insert(round.end(), platform::test_input::CaptionButtonStops(form), nullptr);
  round.insert(round.end(), {&b2, &bar});
  for (const TControl* next : round) {
    platform::test_input::PressTab(form);
    EXPECT_TRUE(keyboard_on(next)) << "Tab from " << platform::test_input::KeyboardControl(form);
  }
}
