// Where the Qt window is: its frame, the outer size kept once a window
// manager frames it, full screen and back, and the controls' tab order.
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWindow>

#include <algorithm>

#include "platform/qt/private/Internal.h"
#include "platform/qt/private/QtWindow.h"
#include "platform/window/Backend.h"
#include "platform/window/Keyboard.h"

namespace platform {
namespace {

// Qt keeps the state the window manager last confirmed and drops a request
// for that same state; while an earlier change is still on its way, that
// state may be stale, so the request goes out through the other state first.
void AskForState(QWidget& widget, Qt::WindowStates state) {
  if (widget.isVisible() && widget.windowState() == state) {
    widget.setWindowState(state ^ Qt::WindowFullScreen);
  }
  widget.setWindowState(state);
}

}  // namespace

QMargins QtWindow::Frame() const {
  const QWindow* window = windowHandle();
  return window && isVisible() ? window->frameMargins() : QMargins();
}

// Full screen is what the program last asked for, not what the window system
// last said. A window manager carries a change out later; a change asked for
// meanwhile waits until the first is done (or a second has passed, where
// nothing carries it out), so that presses in quick succession all count
// and each one starts from where the window really is.
void QtWindow::SetFullScreen(bool value) {
  wanted_full_screen_ = value;
  ApplyFullScreen();
}

void QtWindow::ApplyFullScreen() {
  if (full_screen_change_ || wanted_full_screen_ == before_full_screen_.has_value()) return;
  if (wanted_full_screen_) {
    const bool maximized = windowState() & Qt::WindowMaximized;
    const QRect normal = maximized ? normalGeometry() : geometry();
    before_full_screen_ =
        Placement{normal.x(), normal.y(), normal.width(), normal.height(), maximized};
    AskForState(*this,
                maximized ? Qt::WindowFullScreen | Qt::WindowMaximized : Qt::WindowFullScreen);
    full_screen_change_ = Placement{};
  } else {
    full_screen_change_ = *before_full_screen_;
    before_full_screen_.reset();
    Restore(*full_screen_change_);
  }
  AwaitFullScreenChange();
}

// Done when the window fills its screen, or is back where it was before.
bool QtWindow::FullScreenChangeDone() const {
  if (!full_screen_change_) return true;
  const QRect now = geometry();
  const QScreen* on = screen();
  const bool fills_screen = on && now == on->geometry();
  if (before_full_screen_) return fills_screen;
  const Placement& back = *full_screen_change_;
  if (back.maximized) return !fills_screen;
  return now == QRect(back.x, back.y, back.width, back.height);
}

void QtWindow::FullScreenChangeEnded() {
  full_screen_change_.reset();
  ApplyFullScreen();
}

// The change reports no resize now.
void QtWindow::LeaveFullScreenUnseen() {
  wanted_full_screen_ = false;
  full_screen_change_.reset();
  if (!before_full_screen_) return;
  const Placement before = *before_full_screen_;
  before_full_screen_.reset();
  Restore(before);
}

void QtWindow::Restore(const Placement& before) {
  AskForState(*this, before.maximized ? Qt::WindowMaximized : Qt::WindowNoState);
  if (!before.maximized) setGeometry(before.x, before.y, before.width, before.height);
}

void QtWindow::SetOuterWidth(int value) {
  outer_width_ = value;
  const QMargins frame = Frame();
  resize(value - frame.left() - frame.right(), height());
}

void QtWindow::SetOuterHeight(int value) {
  outer_height_ = value;
  const QMargins frame = Frame();
  resize(width(), value - frame.top() - frame.bottom());
}

void QtWindow::ForgetOuterSize(bool forget_width, bool forget_height) {
  if (forget_width) outer_width_ = 0;
  if (forget_height) outer_height_ = 0;
}

// The frame may be told late (after the window is on the screen, or when a
// busy window manager takes its time): the outer size waits for it; the
// window looks again when it moves and for a while after it was shown.
bool QtWindow::KeepOuterSize() {
  if (outer_width_ == 0 && outer_height_ == 0) return true;
  const QMargins frame = Frame();
  if (frame.isNull()) return false;
  const int client_width = outer_width_ > 0 ? outer_width_ - frame.left() - frame.right() : width();
  const int client_height =
      outer_height_ > 0 ? outer_height_ - frame.top() - frame.bottom() : height();
  outer_width_ = outer_height_ = 0;
  if (client_width == width() && client_height == height()) return true;
  resize(client_width, client_height);
  for (TControl* control : form_.Controls()) control->ParentResized();
  return true;
}

void QtWindow::ControlsChanged() {
  setFocusPolicy(FormIsAStopOfItsOwn(form_) ? Qt::StrongFocus : Qt::NoFocus);
}

void QtWindow::ChainTabOrder(const std::vector<TControl*>& ordered) {
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    QWidget::setTabOrder(&WidgetOf(*ordered[i - 1]), &WidgetOf(*ordered[i]));
  }
}

}  // namespace platform
