#include "platform/window/Form.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMargins>
#include <QTimer>
#include <QWindow>
#include <QtMath>

#include "platform/qt/private/Fonts.h"
#include "platform/qt/private/FormWindow.h"
#include "platform/qt/private/Internal.h"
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

TForm::TForm()
    : window_(std::make_unique<platform::FormWindow>(*this)),
      Font(std::make_unique<TFont>()),
      Canvas(std::make_unique<TFormCanvas>([this] { return window_->PostRepaint(); })) {
  window_->setWindowFlags(FlagsFor(border_icons_));
}

// A window destroyed while it is on the screen may still have a frame that
// the compositor answers on Qt's Wayland thread after the window is gone
// (FrameCallbacks.cpp): it goes hidden. Hiding here sends no event to the
// form, whose own parts are gone by now, only to the window.
TForm::~TForm() {
  if (window_->isVisible()) window_->hide();
}

void TForm::ShowInFront(bool with_focus) {
  window_->setFont(platform::MappedFont(*Font));
  if (!window_->isVisible()) {
    // Read when the window is mapped: a window manager then leaves the focus alone.
    window_->setAttribute(Qt::WA_ShowWithoutActivating, !with_focus);
    window_->show();
    window_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    WaitUntilFramed(*window_);
    if (!window_->KeepOuterSize()) window_->AwaitFrame();
  }
  // The offscreen platform used by the tests has no stacking order.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) window_->raise();
  if (with_focus) window_->activateWindow();
}

void TForm::Close() { window_->close(); }

bool TForm::GetVisible() const { return window_->isVisible(); }
void TForm::SetVisible(bool value) {
  if (value) {
    Show();
  } else {
    platform::BeforeHiding(*window_);
    window_->hide();
  }
}

// In device pixels (Form.h); Qt sizes a widget in logical pixels, and one
// set covers at least the pixels asked for.
using platform::DevicePixels;
using platform::LogicalPixels;

int TForm::GetClientWidth() const {
  return ScaleOf(*window_).ToDevice(LogicalPixels(window_->width())).Count();
}
void TForm::SetClientWidth(int value) {
  window_->ForgetOuterSize(true, false);
  window_->resize(ScaleOf(*window_).ToLogicalCovering(DevicePixels(value)).Count(),
                  window_->height());
}
int TForm::GetClientHeight() const {
  return ScaleOf(*window_).ToDevice(LogicalPixels(window_->height())).Count();
}
void TForm::SetClientHeight(int value) {
  window_->ForgetOuterSize(false, true);
  window_->resize(window_->width(),
                  ScaleOf(*window_).ToLogicalCovering(DevicePixels(value)).Count());
}

// A window's position is its frame's: moving it places the frame's corner.
int TForm::GetLeft() const { return window_->geometry().x() - window_->Frame().left(); }
void TForm::SetLeft(int value) { window_->move(value, GetTop()); }
int TForm::GetTop() const { return window_->geometry().y() - window_->Frame().top(); }
void TForm::SetTop(int value) { window_->move(GetLeft(), value); }

int TForm::GetWidth() const {
  const QMargins frame = window_->Frame();
  return window_->width() + frame.left() + frame.right();
}
void TForm::SetWidth(int value) { window_->SetOuterWidth(value); }
int TForm::GetHeight() const {
  const QMargins frame = window_->Frame();
  return window_->height() + frame.top() + frame.bottom();
}
void TForm::SetHeight(int value) { window_->SetOuterHeight(value); }

void TForm::SetColor(TColor value) {
  color_ = value;
  window_->update();
}

namespace platform {

void NameWindow(TForm& form, const std::string& name, const std::string&) {
  FormWindow::Of(form).setAccessibleName(QString::fromStdString(name));
}

}  // namespace platform

std::string TForm::GetCaption() const { return window_->windowTitle().toStdString(); }
namespace platform {

void SetWindowCaption(TForm& form, const std::string& caption) {
  FormWindow::Of(form).setWindowTitle(QString::fromStdString(caption));
}

}  // namespace platform

TWindowState TForm::GetWindowState() const {
  const Qt::WindowStates state = window_->windowState();
  if (state & Qt::WindowMaximized) return wsMaximized;
  if (state & Qt::WindowMinimized) return wsMinimized;
  return wsNormal;
}
void TForm::SetWindowState(TWindowState value) {
  Qt::WindowStates state = window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (value == wsMaximized) state |= Qt::WindowMaximized;
  if (value == wsMinimized) state |= Qt::WindowMinimized;
  window_->setWindowState(state);
}

bool TForm::GetFullScreen() const { return window_->WantsFullScreen(); }
void TForm::SetFullScreen(bool value) { window_->AskForFullScreen(value); }

void TForm::SetBorderIcons(TBorderIcons value) {
  border_icons_ = value;
  const bool visible = window_->isVisible();
  platform::BeforeHiding(*window_);  // new flags make the window anew
  window_->setWindowFlags(FlagsFor(value));
  if (visible) window_->show();
}
