// What a slider reports: every step, and the release of one of its own keys
// or of the left button pressed on it; nothing for other keys, for a key
// pressed elsewhere (an arrow key on a button, which moves the focus on to
// the slider), or for the right and middle buttons.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <functional>
#include <memory>

#include "platform/qt/private/Internal.h"
#include "platform/window/Controls.h"
#include "platform/window/Form.h"

namespace {

// Drives a real Qt slider through synthetic input and counts how often its OnChange fires. Each
// table case gets a fresh panel holding a slider from 1 to 10 and a button on one shown form, sets
// a start position, clears the count, gives the slider the focus and runs its action. The count
// and the final position are then compared with the case's expected values. A last test assigns
// the position from code instead of by input.
struct Panel {
  Panel() {
    bar.SetBounds(8, 8, 177, 25);
    bar.Min = 1;
    bar.Max = 10;
    bar.LineSize = 1;
    bar.PageSize = 2;
    button.SetBounds(8, 40, 100, 25);
    form.Show();
    // Attached last, so nothing the set-up above may report is counted. The handler captures this,
    // so a Panel must stay where it was built.
    bar.OnChange = [this](TObject*) { ++reports; };
  }
  QSlider& Slider() { return static_cast<QSlider&>(platform::WidgetOf(bar)); }
  // Asks the widget's own style where it draws the handle, in slider coordinates, so the click
  // lands on it whichever style is in use.
  QPoint Thumb() {
    QStyleOptionSlider option;
    option.initFrom(&Slider());
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    option.tickPosition = Slider().tickPosition();
    option.tickInterval = Slider().tickInterval();
    option.minimum = Slider().minimum();
    option.maximum = Slider().maximum();
    option.sliderPosition = option.sliderValue = Slider().value();
    option.subControls = QStyle::SC_SliderHandle;
    return Slider()
        .style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &Slider())
        .center();
  }

  // The form comes first because the bar and the button are constructed on it and must be
  // destroyed before it.
  TForm form;
  TTrackBar bar{form};
  TButton button{form};
  int reports = 0;
};

void Key(QWidget& w, Qt::Key key) {
  QTest::keyPress(&w, key);
  QTest::keyRelease(&w, key);
}

}  // namespace

TEST(TrackBar, ReportsStepsAndTheReleaseOfWhatWorksItAndNothingElse) {
  struct Case {
    const char* what;
    int start;
    std::function<void(Panel&)> act;
    // Steps taken plus one for a release that counts: Right from 5 gives 1 + 1 = 2, but at 10 no
    // step is left and only the release is reported.
    int reports;
    int position;
  };
  const std::vector<Case> cases = {
      {"Right", 5, [](Panel& p) { Key(p.Slider(), Qt::Key_Right); }, 2, 6},
      {"Left", 5, [](Panel& p) { Key(p.Slider(), Qt::Key_Left); }, 2, 4},
      {"Up", 5, [](Panel& p) { Key(p.Slider(), Qt::Key_Up); }, 2, 6},
      {"Down", 5, [](Panel& p) { Key(p.Slider(), Qt::Key_Down); }, 2, 4},
      {"Page Up", 5, [](Panel& p) { Key(p.Slider(), Qt::Key_PageUp); }, 2, 7},
      {"Page Down", 5, [](Panel& p) { Key(p.Slider(), Qt::Key_PageDown); }, 2, 3},
      {"Home", 5, [](Panel& p) { Key(p.Slider(), Qt::Key_Home); }, 2, 1},
      {"End", 5, [](Panel& p) { Key(p.Slider(), Qt::Key_End); }, 2, 10},
      {"End at the end", 10, [](Panel& p) { Key(p.Slider(), Qt::Key_End); }, 1, 10},
      {"Right at the end", 10, [](Panel& p) { Key(p.Slider(), Qt::Key_Right); }, 1, 10},
      {"Right held", 5,
       [](Panel& p) {
         // The window system repeats a held key as releases and presses marked as repeats.
         QTest::keyPress(&p.Slider(), Qt::Key_Right);
         // The last argument marks the event as a repeat. Of the four events, the press (5 to 6),
         // the repeated press (6 to 7) and the final release report, making 3; this one must not.
         QKeyEvent up(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
         QApplication::sendEvent(&p.Slider(), &up);
         QKeyEvent down(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
         QApplication::sendEvent(&p.Slider(), &down);
         QTest::keyRelease(&p.Slider(), Qt::Key_Right);
       },
       3, 7},
      // An arrow key on a button moves the focus on to the slider, where it is
      // released: not a key pressed on the slider.
      {"Right pressed on the button, released on the slider", 5,
       [](Panel& p) {
         QWidget* button = &platform::WidgetOf(p.button);
         platform::QtWindow::Of(p.form).activateWindow();
         // A failed assertion returns only from this lambda, so the checks in the loop still run.
         ASSERT_TRUE(QTest::qWaitForWindowActive(&platform::QtWindow::Of(p.form)));
         button->setFocus();
         QTest::keyPress(button, Qt::Key_Right);
         EXPECT_EQ(QApplication::focusWidget(), &p.Slider()) << "the focus moved on";
         QTest::keyRelease(&p.Slider(), Qt::Key_Right);
       },
       0, 5},
      {"a letter", 5, [](Panel& p) { Key(p.Slider(), Qt::Key_A); }, 0, 5},
      {"Return", 5, [](Panel& p) { Key(p.Slider(), Qt::Key_Return); }, 0, 5},
      {"left click on the thumb", 5,
       [](Panel& p) { QTest::mouseClick(&p.Slider(), Qt::LeftButton, {}, p.Thumb()); }, 1, 5},
      {"left click beside the thumb", 5,
       [](Panel& p) {
         // Three pixels from the right edge lies beyond the thumb at 5, so the press moves one
         // page, 5 to 7, and the release adds the second report.
         QTest::mouseClick(&p.Slider(), Qt::LeftButton, {},
                           QPoint(p.Slider().width() - 3, p.Thumb().y()));
       },
       2, 7},
      {"right click", 5,
       [](Panel& p) {
         // The same spot where the left button pages, so an unchanged 5 shows the button was
         // ignored.
         QTest::mouseClick(&p.Slider(), Qt::RightButton, {},
                           QPoint(p.Slider().width() - 3, p.Thumb().y()));
       },
       0, 5},
      {"middle click", 5,
       [](Panel& p) {
         QTest::mouseClick(&p.Slider(), Qt::MiddleButton, {},
                           QPoint(p.Slider().width() - 3, p.Thumb().y()));
       },
       0, 5},
  };
  for (const Case& c : cases) {
    Panel panel;
    panel.bar.Position = c.start;
    // Setting the start position may itself have fired OnChange.
    panel.reports = 0;
    panel.Slider().setFocus();
    c.act(panel);
    EXPECT_EQ(panel.reports, c.reports) << c.what;
    EXPECT_EQ(panel.bar.Position, c.position) << c.what;
  }
}

TEST(TrackBar, APositionSetByTheProgramIsReportedOnlyWhenItChanges) {
  Panel panel;
  panel.bar.Position = 4;
  EXPECT_EQ(panel.reports, 1);
  // Assigning the value already held must leave the count at 1.
  panel.bar.Position = 4;
  EXPECT_EQ(panel.reports, 1);
}
