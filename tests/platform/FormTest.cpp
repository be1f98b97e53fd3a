// Forms worked from the keyboard on Qt: Return and Enter press the focused
// button as Space does, and a message box wraps a long file name within
// itself (Tab's round is the shared suite's, KeyboardTest.cpp). (Whether a window shown without
// focus leaves the keyboard where it is, the offscreen platform cannot tell: it activates every
// window it shows. The end-to-end scenarios check it in a real X server.)
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <memory>
#include <vector>

#include "platform/qt/private/Internal.h"
#include "platform/qt/private/MessageBox.h"
#include "platform/window/Controls.h"
#include "platform/window/Form.h"
#include "platform/window/FormInput.h"

namespace {

QWidget& W(const TControl& control) { return platform::WidgetOf(control); }

}  // namespace

TEST(Form, ReturnEnterAndSpacePressTheFocusedButtonOtherKeysDoNot) {
  TForm form;
  TButton button(form);
  button.SetBounds(8, 8, 100, 25);
  int clicks = 0;
  button.OnClick = [&](TObject*) { ++clicks; };
  form.Show();
  struct Case {
    Qt::Key key;
    int clicks;
  };
  for (const Case c : {Case{Qt::Key_Return, 1}, Case{Qt::Key_Enter, 1}, Case{Qt::Key_Space, 1},
                       Case{Qt::Key_A, 0}, Case{Qt::Key_Tab, 0}}) {
    clicks = 0;
    W(button).setFocus();
    QTest::keyClick(&W(button), c.key);
    EXPECT_EQ(clicks, c.clicks) << QKeySequence(c.key).toString().toStdString();
  }
}

// Each backend passes on its system's size events; the program hears of a
// size only when it differs from the one it last heard of or was shown at.
TEST(Form, AResizeIsReportedWhenTheClientSizeChanged) {
  TForm form;
  int reports = 0;
  form.OnResize = [&](TObject*) { ++reports; };
  form.Show();
  platform::FormInput input(form);
  struct Step {
    bool shown;
    int width, height, reports;
  };
  for (const Step step : {Step{false, 10, 10, 1}, Step{false, 10, 10, 1}, Step{false, 11, 10, 2},
                          Step{false, 11, 12, 3}, Step{true, 20, 20, 3}, Step{false, 20, 20, 3},
                          Step{false, 11, 12, 4}}) {
    const platform::DeviceSize size{platform::DevicePixels(step.width),
                                    platform::DevicePixels(step.height)};
    if (step.shown) {
      input.SizeShown(size);
    } else {
      input.Resized(size);
    }
    EXPECT_EQ(reports, step.reports) << step.width << " x " << step.height;
  }
}

// What assistive technology is told of a window: its caption and what it
// shows (Windows names a window by its title alone).
TEST(Form, AWindowIsNamedByItsCaptionAndWhatItShows) {
  TForm form;
  form.Caption = "Ondrava";
  form.AccessibleName = "Bedienfeld";
  EXPECT_EQ(platform::QtWindow::Of(form).accessibleName(), QString("Ondrava – Bedienfeld"));
  EXPECT_EQ(std::string(form.AccessibleName), "Bedienfeld");
}

TEST(MessageBox, ALongFileNameWrapsWithinTheBox) {
  const std::string name = "/tmp/" + std::string(120, 'n') + "/" + std::string(180, 'm') + ".bmp";
  const std::string text = "Die Datei " + name + " kann nicht erstellt werden: File name too long";
  const auto box = platform::MessageBoxFor(TMessageKind::Error, "Ondravan", text);
  box->show();
  const QRect screen = box->screen()->availableGeometry();
  EXPECT_LE(box->width(), screen.width());
  auto* label = box->findChild<QLabel*>("qt_msgbox_label");
  ASSERT_NE(label, nullptr);
  const QRect used =
      QFontMetrics(label->font())
          .boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap, label->text());
  EXPECT_LE(used.width(), label->width()) << "no line runs off the box";
  QString shown = label->text();
  EXPECT_EQ(shown.remove(QChar(0x200B)).toStdString(), text) << "every character is there";
}

// The name assistive technology reads: the caption, and what the window
// shows, whichever of the two changes last.
TEST(Form, TheNameForAssistiveTechnologyIsTheCaptionAndWhatTheWindowShows) {
  TForm form;
  const QWidget& window = platform::QtWindow::Of(form);
  form.Caption = "Ondrava";
  EXPECT_EQ(window.accessibleName().toStdString(), "Ondrava");
  form.AccessibleName = "Flicker + Spirale";
  EXPECT_EQ(window.accessibleName().toStdString(), "Ondrava \u2013 Flicker + Spirale");
  form.Caption = "Video";
  EXPECT_EQ(window.accessibleName().toStdString(), "Video \u2013 Flicker + Spirale");
  form.AccessibleName = "";
  EXPECT_EQ(window.accessibleName().toStdString(), "Video");
}
