#include "platform/window/Form.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMargins>
#include <QTimer>
#include <QWindow>
#include <QtMath>

#include "platform/qt/private/Fonts.h"
#include "platform/qt/private/Internal.h"
#include "platform/qt/private/QtWindow.h"
#include "platform/window/Backend.h"
#include "platform/window/Controls.h"

namespace {

Qt::WindowFlags FlagsFor(TBorderIcons icons) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (icons.Contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (icons.Contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
  if (icons.Contains(biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

using platform::DevicePixels;
using platform::LogicalPixels;

platform::Scale ScaleOf(const QWidget& widget) {
  return platform::Scale::OfRatio(widget.devicePixelRatioF());
}

// Where a window manager frames windows, it does so after a window is mapped,
// and tells the frame's size then. Waits, taking no user input, until the
// window is on the screen (with its frame), or a second has passed.
void WaitUntilFramed(QWidget& widget) {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
  QWindow* window = widget.windowHandle();
  // A window without a client area is never on the screen.
  if (!window || window->isExposed() || widget.width() <= 0 || widget.height() <= 0) return;
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (window->isExposed()) loop.quit();
  });
  poll.start(5);
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

namespace platform {

std::unique_ptr<NativeWindow> MakeNativeWindow(TForm& form) {
  return std::make_unique<QtWindow>(form);
}

// A window destroyed while it is on the screen may still have a frame that
// the compositor answers on Qt's Wayland thread after the window is gone
// (FrameCallbacks.cpp): it goes hidden. Hiding here sends no event to the
// form's handlers, whose own parts are gone by now, only to the window.
void QtWindow::Going() {
  if (isVisible()) hide();
}

void QtWindow::Show(bool with_focus) {
  setFont(MappedFont(*form_.Font));
  if (!isVisible()) {
    // Read when the window is mapped: a window manager then leaves the focus alone.
    setAttribute(Qt::WA_ShowWithoutActivating, !with_focus);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    WaitUntilFramed(*this);
    if (!KeepOuterSize()) AwaitFrame();
  }
  // The offscreen platform used by the tests has no stacking order.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  if (with_focus) activateWindow();
}

void QtWindow::Hide() {
  BeforeHiding(*this);
  hide();
}

// In device pixels (Form.h); Qt sizes a widget in logical pixels, and one
// set covers at least the pixels asked for.
DevicePixels QtWindow::ClientWidth() const {
  return ScaleOf(*this).ToDevice(LogicalPixels(width()));
}
DevicePixels QtWindow::ClientHeight() const {
  return ScaleOf(*this).ToDevice(LogicalPixels(height()));
}
void QtWindow::SetClientWidth(int value) {
  ForgetOuterSize(true, false);
  resize(ScaleOf(*this).ToLogicalCovering(DevicePixels(value)).Count(), height());
}
void QtWindow::SetClientHeight(int value) {
  ForgetOuterSize(false, true);
  resize(width(), ScaleOf(*this).ToLogicalCovering(DevicePixels(value)).Count());
}

// A window's position is its frame's: moving it places the frame's corner.
LogicalPixels QtWindow::Left() const { return LogicalPixels(geometry().x() - Frame().left()); }
void QtWindow::SetLeft(LogicalPixels value) { move(value.Count(), Top().Count()); }
LogicalPixels QtWindow::Top() const { return LogicalPixels(geometry().y() - Frame().top()); }
void QtWindow::SetTop(LogicalPixels value) { move(Left().Count(), value.Count()); }

LogicalPixels QtWindow::Width() const {
  const QMargins frame = Frame();
  return LogicalPixels(width() + frame.left() + frame.right());
}
LogicalPixels QtWindow::Height() const {
  const QMargins frame = Frame();
  return LogicalPixels(height() + frame.top() + frame.bottom());
}

void QtWindow::Name(const std::string& name, const std::string&) {
  setAccessibleName(QString::fromStdString(name));
}

void QtWindow::SetCaption(const std::string& caption) {
  setWindowTitle(QString::fromStdString(caption));
}

TWindowState QtWindow::WindowState() const {
  const Qt::WindowStates state = windowState();
  if (state & Qt::WindowMaximized) return wsMaximized;
  if (state & Qt::WindowMinimized) return wsMinimized;
  return wsNormal;
}
void QtWindow::SetWindowState(TWindowState value) {
  Qt::WindowStates state = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (value == wsMaximized) state |= Qt::WindowMaximized;
  if (value == wsMinimized) state |= Qt::WindowMinimized;
  setWindowState(state);
}

void QtWindow::ShowBorderIcons(TBorderIcons icons) {
  const bool visible = isVisible();
  BeforeHiding(*this);  // new flags make the window anew
  setWindowFlags(FlagsFor(icons));
  if (visible) show();
}

}  // namespace platform
