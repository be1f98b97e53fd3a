#include "platform/qt/Form.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtMath>

#include <algorithm>

#include "platform/qt/Controls.h"
#include "platform/qt/private/ControlParts.h"
#include "platform/qt/private/Fonts.h"
#include "platform/qt/private/FormWidget.h"

namespace {

Qt::WindowFlags FlagsFor(TBorderIcons icons) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (icons.Contains(biSystemMenu)) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (icons.Contains(biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
  if (icons.Contains(biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

int ToLogical(int device_pixels, qreal ratio) { return qCeil(device_pixels / ratio); }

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

TForm::TForm()
    : Font(std::make_unique<TFont>()),
      Canvas(std::make_unique<TFormCanvas>([this] { widget_->PostRepaint(); })),
      widget_(std::make_unique<platform::FormWidget>(*this)) {
  widget_->setWindowFlags(FlagsFor(border_icons_));
}

TForm::~TForm() = default;

void TForm::DoCreate() {
  if (OnCreate) platform::Dispatch([this] { OnCreate(this); });
}

void TForm::Show() {
  ShowInFront(true);
  widget_->activateWindow();
}

void TForm::ShowWithoutFocus() { ShowInFront(false); }

void TForm::ShowInFront(bool with_focus) {
  widget_->setFont(platform::MappedFont(*Font));
  if (!widget_->isVisible()) {
    // Read when the window is mapped: a window manager then leaves the focus alone.
    widget_->setAttribute(Qt::WA_ShowWithoutActivating, !with_focus);
    widget_->show();
    widget_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    WaitUntilFramed(*widget_);
    if (!KeepOuterSize()) widget_->AwaitFrame();
  }
  // The offscreen platform used by the tests has no stacking order.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) widget_->raise();
}

void TForm::Close() { widget_->close(); }

bool TForm::GetVisible() const { return widget_->isVisible(); }
void TForm::SetVisible(bool value) {
  if (value) {
    Show();
  } else {
    widget_->hide();
  }
}

// Hidden while full screen, the window leaves it unseen, so that it comes
// back as it was before full screen, and the change reports no resize now.
void TForm::LeaveFullScreenHidden() {
  wanted_full_screen_ = false;
  full_screen_change_.reset();
  if (!before_full_screen_) return;
  const Placement before = *before_full_screen_;
  before_full_screen_.reset();
  Restore(before);
}

int TForm::GetClientWidth() const {
  return qRound(widget_->width() * widget_->devicePixelRatioF());
}
void TForm::SetClientWidth(int value) {
  outer_width_ = 0;
  widget_->resize(ToLogical(value, widget_->devicePixelRatioF()), widget_->height());
}
int TForm::GetClientHeight() const {
  return qRound(widget_->height() * widget_->devicePixelRatioF());
}
void TForm::SetClientHeight(int value) {
  outer_height_ = 0;
  widget_->resize(widget_->width(), ToLogical(value, widget_->devicePixelRatioF()));
}

// The frame as the window system knows it now: none before the window is
// shown, and none where nothing frames it.
QMargins TForm::Frame() const {
  const QWindow* window = widget_->windowHandle();
  return window && widget_->isVisible() ? window->frameMargins() : QMargins();
}

// A window's position is its frame's: moving it places the frame's corner.
int TForm::GetLeft() const { return widget_->geometry().x() - Frame().left(); }
void TForm::SetLeft(int value) { widget_->move(value, GetTop()); }
int TForm::GetTop() const { return widget_->geometry().y() - Frame().top(); }
void TForm::SetTop(int value) { widget_->move(GetLeft(), value); }

int TForm::GetWidth() const {
  const QMargins frame = Frame();
  return widget_->width() + frame.left() + frame.right();
}
void TForm::SetWidth(int value) {
  outer_width_ = value;
  const QMargins frame = Frame();
  widget_->resize(value - frame.left() - frame.right(), widget_->height());
}
int TForm::GetHeight() const {
  const QMargins frame = Frame();
  return widget_->height() + frame.top() + frame.bottom();
}
void TForm::SetHeight(int value) {
  outer_height_ = value;
  const QMargins frame = Frame();
  widget_->resize(widget_->width(), value - frame.top() - frame.bottom());
}

TColor TForm::GetColor() const { return color_; }
void TForm::SetColor(TColor value) {
  color_ = value;
  widget_->update();
}

std::string TForm::GetCaption() const { return widget_->windowTitle().toStdString(); }
void TForm::SetCaption(std::string value) {
  widget_->setWindowTitle(QString::fromStdString(value));
}

// Qt paints every widget through a back buffer; the setting is kept for the program to read.
bool TForm::GetDoubleBuffered() const { return double_buffered_; }
void TForm::SetDoubleBuffered(bool value) { double_buffered_ = value; }

TWindowState TForm::GetWindowState() const {
  const Qt::WindowStates state = widget_->windowState();
  if (state & Qt::WindowMaximized) return wsMaximized;
  if (state & Qt::WindowMinimized) return wsMinimized;
  return wsNormal;
}
void TForm::SetWindowState(TWindowState value) {
  Qt::WindowStates state = widget_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
  if (value == wsMaximized) state |= Qt::WindowMaximized;
  if (value == wsMinimized) state |= Qt::WindowMinimized;
  widget_->setWindowState(state);
}

// Full screen is what the program last asked for, not what the window system
// last said. A window manager carries a change out later; a change asked for
// meanwhile waits until the first is done (or a second has passed, where
// nothing carries it out), so that presses in quick succession all count
// and each one starts from where the window really is.
bool TForm::GetFullScreen() const { return wanted_full_screen_; }
void TForm::SetFullScreen(bool value) {
  wanted_full_screen_ = value;
  ApplyFullScreen();
}

void TForm::ApplyFullScreen() {
  if (full_screen_change_ || wanted_full_screen_ == before_full_screen_.has_value()) return;
  if (wanted_full_screen_) {
    const bool maximized = widget_->windowState() & Qt::WindowMaximized;
    const QRect normal = maximized ? widget_->normalGeometry() : widget_->geometry();
    before_full_screen_ =
        Placement{normal.x(), normal.y(), normal.width(), normal.height(), maximized};
    AskForState(*widget_,
                maximized ? Qt::WindowFullScreen | Qt::WindowMaximized : Qt::WindowFullScreen);
    full_screen_change_ = Placement{};
  } else {
    full_screen_change_ = *before_full_screen_;
    before_full_screen_.reset();
    Restore(*full_screen_change_);
  }
  widget_->AwaitFullScreenChange();
}

// Done when the window fills its screen, or is back where it was before.
bool TForm::FullScreenChangeDone() const {
  if (!full_screen_change_) return true;
  const QRect now = widget_->geometry();
  const QScreen* screen = widget_->screen();
  const bool fills_screen = screen && now == screen->geometry();
  if (before_full_screen_) return fills_screen;
  const Placement& back = *full_screen_change_;
  if (back.maximized) return !fills_screen;
  return now == QRect(back.x, back.y, back.width, back.height);
}

void TForm::FullScreenChangeEnded() {
  full_screen_change_.reset();
  ApplyFullScreen();
}

void TForm::Restore(const Placement& before) {
  AskForState(*widget_, before.maximized ? Qt::WindowMaximized : Qt::WindowNoState);
  if (!before.maximized) widget_->setGeometry(before.x, before.y, before.width, before.height);
}

TBorderIcons TForm::GetBorderIcons() const { return border_icons_; }
void TForm::SetBorderIcons(TBorderIcons value) {
  border_icons_ = value;
  const bool visible = widget_->isVisible();
  widget_->setWindowFlags(FlagsFor(value));
  if (visible) widget_->show();
}

// A window with controls gives the keyboard to them and is no stop of its own
// when Tab goes round.
void TForm::AddControl(TControl& control) {
  controls_.push_back(&control);
  widget_->setFocusPolicy(Qt::NoFocus);
}

void TForm::RemoveControl(TControl& control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
}

void TForm::UpdateTabOrder() {
  std::vector<TControl*> ordered;
  for (TControl* control : controls_) {
    if (control->TabOrder >= 0) ordered.push_back(control);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    QWidget::setTabOrder(ordered[i - 1]->Parts().widget.get(), ordered[i]->Parts().widget.get());
  }
}

// The frame may be told late (after the window is on the screen, or when a
// busy window manager takes its time): the outer size waits for it; the
// window looks again when it moves and for a while after it was shown.
bool TForm::KeepOuterSize() {
  if (outer_width_ == 0 && outer_height_ == 0) return true;
  const QMargins frame = Frame();
  if (frame.isNull()) return false;
  const int width =
      outer_width_ > 0 ? outer_width_ - frame.left() - frame.right() : widget_->width();
  const int height =
      outer_height_ > 0 ? outer_height_ - frame.top() - frame.bottom() : widget_->height();
  outer_width_ = outer_height_ = 0;
  if (width == widget_->width() && height == widget_->height()) return true;
  widget_->resize(width, height);
  for (TControl* control : controls_) control->ParentResized();
  return true;
}
