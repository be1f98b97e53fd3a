// How a caption too wide for its control is condensed, the same on every
// backend: the rule's steps, and what a button and a label show.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/Controls.h"
#include "platform/window/Form.h"
#include "platform/window/Layout.h"
#include "platform/window/TestInput.h"

namespace {

// A caption whose width is `natural` and shrinks in proportion.
int Proportional(int natural, int percent) { return natural * percent / 100; }

}  // namespace

TEST(CaptionFit, TheWidestStepThatFitsDownToTheNarrowest) {
  struct Case {
    int room, natural, percent;
  };
  // Not every percentage is a step: a room of 99 or 79 for a caption of 100 gives 98 and 78. Below
  // 60 the caption is condensed no further, even if it overruns, and with no room at all it is
  // left at 100.
  for (const Case c : {Case{100, 100, 100}, Case{100, 50, 100}, Case{99, 100, 98},
                       Case{80, 100, 80}, Case{79, 100, 78}, Case{60, 100, 60}, Case{10, 100, 60},
                       Case{0, 100, 100}, Case{-5, 100, 100}}) {
    EXPECT_EQ(platform::CaptionPercent(
                  c.room, [&](int percent) { return Proportional(c.natural, percent); }),
              c.percent)
        << c.room << " for " << c.natural;
  }
}

class CaptionFitOnAForm : public testing::Test {
 protected:
  // The caption's natural width, on a control wide enough for it.
  template <class TCaptioned>
  int NaturalWidth(TCaptioned& control) {
    // This leaves the control 2000 wide, so a caller must set the bounds it wants to test
    // afterwards.
    control.SetBounds(0, 0, 2000, 25);
    return platform::test_input::CaptionWidth(control);
  }

  TForm form;
  const std::string caption = "Demonstration Raum über Nachbarschaftsbeziehungen";
};

TEST_F(CaptionFitOnAForm, AButtonCaptionKeepsItsMarginCondensedNoFurtherThanTheNarrowest) {
  TButton button(form);
  button.Caption = caption;
  const int natural = NaturalWidth(button);
  // The fractions taken below are whole numbers, and on a very small width their rounding would
  // decide the outcome.
  ASSERT_GT(natural, 100);
  const int margin = platform::kButtonCaptionMargin;

  // The margin is part of the button's width, so the caption's own room is the width less the
  // margin.
  button.SetBounds(0, 0, natural + margin, 25);
  EXPECT_EQ(platform::test_input::CaptionWidth(button), natural) << "fits: not condensed";

  // Eight tenths lies between the narrowest step and full width, so here condensing alone can make
  // the caption fit.
  const int room = natural * 8 / 10;
  button.SetBounds(0, 0, room + margin, 25);
  const int condensed = platform::test_input::CaptionWidth(button);
  EXPECT_LE(condensed, room);
  EXPECT_GE(condensed, natural * platform::kNarrowestCaption / 100);

  // A quarter is below the narrowest step, so the caption stops there and is wider than its room.
  button.SetBounds(0, 0, natural / 4 + margin, 25);
  const int narrowest = platform::test_input::CaptionWidth(button);
  EXPECT_GT(narrowest, natural / 4) << "never narrower than the narrowest step";
  EXPECT_LE(narrowest, condensed);
}

TEST_F(CaptionFitOnAForm, ALabelTakesItsCaptionsWidthAndIsCondensedOnlyAtTheClientAreasEdge) {
  form.ClientWidth = 2000;
  TLabel label(form);
  // The label starts far too narrow, so its later width can only come from the caption, and the
  // wide client area leaves it room to grow.
  label.SetBounds(0, 0, 10, 13);
  label.Caption = caption;
  const int natural = platform::test_input::CaptionWidth(label);
  EXPECT_GE(label.Width, natural) << "grown to its caption";

  form.ClientWidth = natural * 8 / 10;
  // The text is the same, but setting it again after the client area has shrunk sizes the label
  // against the new edge.
  label.Caption = caption;
  EXPECT_LE(platform::test_input::CaptionWidth(label), label.Width);
  EXPECT_LT(platform::test_input::CaptionWidth(label), natural);
}
