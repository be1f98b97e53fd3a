// On Wayland a window that hides or goes while the compositor answers its
// last frame must not end the program: Qt 6.4's Wayland client destroys the
// frame's callback on the GUI thread while its frame thread may be answering
// it, and libwayland aborts (wl_proxy_unref). Widgets are shown, repainted
// for a random while and hidden or destroyed, round after round, each after
// BeforeHiding, as the forms do; without it this aborted about once in five
// runs of 300 rounds here.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include <random>

#include "platform/qt/private/Internal.h"

namespace {

class Flickering : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), (++paints_ & 1) ? Qt::black : Qt::white);
  }

 private:
  int paints_ = 0;
};

}  // namespace

TEST(Wayland, WindowsHiddenOrDestroyedWhileRepaintingGoQuietly) {
  if (QGuiApplication::platformName() != QLatin1String("wayland")) {
    GTEST_SKIP() << "a race of Qt's Wayland client";
  }
  std::mt19937 random(20261217);
  for (int round = 0; round < 300; ++round) {
    Flickering widget;
    widget.resize(200, 200);
    widget.show();
    QElapsedTimer shown;
    shown.start();
    const int for_ms = std::uniform_int_distribution<int>(0, 40)(random);
    while (!shown.hasExpired(for_ms)) {
      widget.update();
      QApplication::processEvents();
    }
    platform::BeforeHiding(widget);
    if (round % 2 == 0) widget.hide();
  }
}
