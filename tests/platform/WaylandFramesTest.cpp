// On Wayland a window that hides or goes while the compositor answers its
// last frame must not end the program: Qt 6.4's Wayland client destroys the
// frame's callback on the GUI thread while its frame thread may be answering
// it, and libwayland aborts (wl_proxy_unref). So a form hides only once the
// compositor has answered its last frame. Forms are drawn on for a random
// while and hidden or closed, round after round, and each hide must come
// after the compositor's answer (unless Qt has given up waiting for one).
// Without that wait the hides come at once, and 300 rounds aborted about
// once in five runs here.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <random>

#include "platform/pure/Bitmap.h"
#include "platform/pure/Canvas.h"
#include "platform/qt/private/Internal.h"
#include "platform/window/Form.h"
#include "platform/window/FormCanvas.h"

namespace {

// Longer than Qt's own wait for a frame callback, after which it takes the
// window as not exposed and requests none.
constexpr int kQtGivesUpMs = 250;

// Whether the compositor answered between the hide's request and the hide:
// Qt delivers the window's update request only once its last frame is
// answered. (Each answer may bring a paint of its own, whose frame the
// window's second wait covers.)
class HideWatch : public QObject {
 public:
  explicit HideWatch(QWidget& widget) : widget_(widget) {
    widget.installEventFilter(this);
    widget.windowHandle()->installEventFilter(this);
  }
  ~HideWatch() override {
    widget_.removeEventFilter(this);
    if (widget_.windowHandle()) widget_.windowHandle()->removeEventFilter(this);
  }
  void HideAsked() { asked_.start(); }
  int hides = 0;
  int hides_unanswered = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!asked_.isValid()) return false;
    if (watched != &widget_ && event->type() == QEvent::UpdateRequest) answered_ = true;
    if (watched == &widget_ && event->type() == QEvent::Hide) {
      ++hides;
      if (!answered_ && !asked_.hasExpired(kQtGivesUpMs)) ++hides_unanswered;
    }
    return false;
  }

 private:
  QWidget& widget_;
  QElapsedTimer asked_;
  bool answered_ = false;
};

}  // namespace

TEST(Wayland, AFormHidesOrClosesOnlyOnceItsLastFrameIsAnswered) {
  if (QGuiApplication::platformName() != QLatin1String("wayland")) {
    GTEST_SKIP() << "a race of Qt's Wayland client";
  }
  TBitmap frames[2];
  for (TBitmap& frame : frames) {
    frame.Width = 200;
    frame.Height = 200;
  }
  frames[1].Canvas->Brush->Color = clBlack;
  frames[1].Canvas->Rectangle(0, 0, 200, 200);
  std::mt19937 random(20261217);
  int hides = 0, unanswered = 0;
  for (int round = 0; round < 300; ++round) {
    auto form = std::make_unique<TForm>();
    form->ClientWidth = 200;
    form->ClientHeight = 200;
    form->Show();
    QWidget& window = platform::QtWindow::Of(*form);
    ASSERT_NE(window.windowHandle(), nullptr);
    HideWatch watch(window);
    QElapsedTimer shown;
    shown.start();
    const int for_ms = std::uniform_int_distribution<int>(0, 40)(random);
    for (int k = 0; !shown.hasExpired(for_ms); ++k) {
      form->Canvas->Lock();
      form->Canvas->Draw(0, 0, &frames[k & 1]);
      form->Canvas->Unlock();
      QApplication::processEvents();
    }
    watch.HideAsked();
    if (round % 2 == 0) {
      form->Visible = false;
    } else {
      form->Close();
    }
    hides += watch.hides;
    unanswered += watch.hides_unanswered;
  }
  EXPECT_EQ(hides, 300);
  EXPECT_EQ(unanswered, 0) << "forms hidden before the compositor answered their last frame";
}
