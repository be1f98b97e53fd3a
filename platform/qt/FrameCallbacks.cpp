// Qt 6.4's Wayland client (Debian 12's) destroys a window's pending frame
// callback on the GUI thread when the window hides or goes, without the lock
// that its frame thread takes when the compositor answers that callback and
// destroys it too: now and then both do, and libwayland aborts the process
// (wl_proxy_unref: "proxy->refcount > 0"). A plain Qt program that shows,
// repaints and hides a widget in a loop aborts so within a few hundred
// rounds. So before a window hides, it waits until the compositor has
// answered its last frame: Qt delivers an update request only then. (A form
// is destroyed only hidden: the application object hides its forms first.)
// Only on Wayland; for a quarter of a second at most.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWindow>

#include <QWidget>

#include "platform/qt/private/Internal.h"

namespace platform {
namespace {

// Longer than Qt's own wait for a frame callback (100 ms), after which it
// takes the window as not exposed and requests none.
constexpr int kLongestWaitMs = 250;

class UpdateRequestWatch : public QObject {
 public:
  bool seen = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest) seen = true;
    return false;
  }
};

}  // namespace

// The update request may itself repaint (a frame drawn just before the hide,
// a button drawn pressed): a second one waits for that paint's frame too.
void BeforeHiding(QWidget& widget) {
  static const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland");
  QWindow* window = widget.windowHandle();
  if (!wayland || !window || !widget.isVisible()) return;
  QElapsedTimer waited;
  waited.start();
  for (int round = 0; round < 2; ++round) {
    UpdateRequestWatch watch;
    window->installEventFilter(&watch);
    window->requestUpdate();
    while (!watch.seen && !waited.hasExpired(kLongestWaitMs)) {
      QCoreApplication::processEvents(
          QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    window->removeEventFilter(&watch);
    if (!watch.seen) return;
  }
}

}  // namespace platform
