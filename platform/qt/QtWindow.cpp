#include "platform/qt/private/QtWindow.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <QBackingStore>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <utility>

#include "platform/pure/Exceptions.h"
#include "platform/qt/private/Internal.h"
#include "platform/qt/private/QtControl.h"
#include "platform/window/Form.h"
#include "platform/window/Keyboard.h"

namespace platform {

QtWindow::QtWindow(TForm& form)
    : QWidget(nullptr),
      form_(form),
      repaint_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      input_(form),
      card_(std::make_unique<QtGraphicsCard>(*this)),
      presenter_(std::make_unique<GpuPresenter>(*card_, QtGraphicsCard::Forced())) {
  if (repaint_fd_ < 0) {
    throw EOutOfResources(std::string("Das Fenster lässt sich nicht anlegen: ") +
                          std::strerror(errno));
  }
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  repaint_notifier_ = std::make_unique<QSocketNotifier>(repaint_fd_, QSocketNotifier::Read);
  connect(repaint_notifier_.get(), &QSocketNotifier::activated, this, &QtWindow::RepaintRequested);
  connect(&frame_watch_, &QTimer::timeout, this, &QtWindow::LookForFrame);
  connect(&full_screen_watch_, &QTimer::timeout, this, &QtWindow::LookAtFullScreenChange);
}

QtWindow::~QtWindow() {
  presenter_.reset();
  card_.reset();
  repaint_notifier_.reset();
  ::close(repaint_fd_);
}

bool QtWindow::PostRepaint() {
  const std::uint64_t one = 1;
  // A full counter (EAGAIN) means a repaint is pending anyway.
  return ::write(repaint_fd_, &one, sizeof one) == sizeof one || errno == EAGAIN;
}

void QtWindow::RepaintRequested() {
  // Reading resets the counter; how many requests came does not matter.
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = ::read(repaint_fd_, &count, sizeof count);
  form_.Canvas->RepaintDelivered();
  Present();
}

void QtWindow::CanvasMade(TFormCanvas& canvas) {
  canvas.SetPreparer(
      [this](TFormCanvas::Frames frames) { presenter_->Prepare(std::move(frames)); });
}

void QtWindow::Present() {
  card_->Timed(*presenter_, [this] {
    // The copy of the shared pointer keeps the pixels alive while they are presented.
    presenter_->Present(form_.Canvas->CopySurface(), ColorToPixel(form_.Color) & 0xFFFFFFu);
  });
}

void QtWindow::PaintInSoftware(bool now) {
  if (now) {
    repaint();
  } else {
    update();
  }
}

namespace {

bool IsThirtyTwoBitRgb(const QImage& image) {
  const QImage::Format format = image.format();
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
         format == QImage::Format_ARGB32_Premultiplied;
}

// The frame's pixels within `area` (device pixels of the window, the frame's
// top-left corner at `at`) into the same pixels of `image`, a 32-bit image of
// the window's device pixels. Black and white are the same in every 32-bit
// format; other colours of a frame are opaque.
void ExpandInto(QImage& image, QPoint at, const PixelBuffer& frame, const QRect& area) {
  // Not bits(): that would copy an image shared with another holder, and the
  // pixels would go there.
  uchar* const bits = const_cast<uchar*>(std::as_const(image).constBits());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* row = reinterpret_cast<Pixel*>(bits + y * image.bytesPerLine());
    frame.ExpandRow(y - at.y(), area.left() - at.x(), area.right() + 1 - at.x(), row + area.left());
  }
}

// The backing store's image where `painter` paints into it, else null.
QImage* BackingImage(QWidget& widget, const QPainter& painter) {
  QBackingStore* store = widget.backingStore();
  QPaintEngine* engine = painter.paintEngine();
  if (!store || !engine || engine->paintDevice() != store->paintDevice()) return nullptr;
  return dynamic_cast<QImage*>(store->paintDevice());
}

}  // namespace

// The frame goes 1:1 onto the window's device pixels: expanded straight into
// the window's backing store where that is a 32-bit image, else into one
// image kept for it and drawn from there. Nothing is allocated per frame.
// Under the graphics card's window nothing of it would be seen.
void QtWindow::paintEvent(QPaintEvent* event) {
  if (card_->Covering()) return;
  // The copy of the shared pointer keeps the pixels alive while they are painted.
  const TFormCanvas::Surface surface = form_.Canvas->CopySurface();
  const qreal ratio = devicePixelRatioF();
  QRegion background(rect());
  QPainter painter(this);
  if (surface.pixels) {
    const PixelBuffer& frame = *surface.pixels;
    const QPoint at(surface.x, surface.y);
    const QRect device_dirty =
        QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio)
            .toAlignedRect();
    const QRect shown = device_dirty & QRect(at, QSize(frame.Width(), frame.Height()));
    // Only while painting goes into the backing store: a grab or a render
    // paints into another device.
    QImage* store = BackingImage(*this, painter);
    if (store && IsThirtyTwoBitRgb(*store) && QRect(QPoint(), store->size()).contains(shown)) {
      ExpandInto(*store, at, frame, shown);
    } else if (!shown.isEmpty()) {
      if (expanded_.size() != QSize(frame.Width(), frame.Height())) {
        expanded_ = QImage(frame.Width(), frame.Height(), QImage::Format_RGB32);
      }
      ExpandInto(expanded_, QPoint(), frame, shown.translated(-at));
      expanded_.setDevicePixelRatio(ratio);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(QPointF(at) / ratio, expanded_);
    }
    background -=
        QRectF(QPointF(at) / ratio, QSizeF(frame.Width(), frame.Height()) / ratio).toAlignedRect();
  }
  const QColor colour = QColor::fromRgb(ColorToPixel(form_.Color));
  for (const QRect& part : background) painter.fillRect(part, colour);
}

void QtWindow::moveEvent(QMoveEvent*) { KeepOuterSize(); }

void QtWindow::AwaitFrame() {
  frame_wait_.start();
  frame_watch_.start(50);
}

void QtWindow::LookForFrame() {
  if (KeepOuterSize() || frame_wait_.hasExpired(5000)) frame_watch_.stop();
}

void QtWindow::AwaitFullScreenChange() {
  full_screen_wait_.start();
  full_screen_watch_.start(10);
}

void QtWindow::LookAtFullScreenChange() {
  if (!FullScreenChangeDone() && !full_screen_wait_.hasExpired(1000)) return;
  full_screen_watch_.stop();
  FullScreenChangeEnded();
}

void QtWindow::resizeEvent(QResizeEvent*) {
  input_.Resized({DevicePixels(form_.ClientWidth), DevicePixels(form_.ClientHeight)});
}

void QtWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) input_.LeftButtonDown();
}

void QtWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    input_.LeftButtonUp(rect().contains(event->position().toPoint()));
  }
}

void QtWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) input_.LeftButtonDoubleClick();
}

// Active again, the window gives the keyboard where the rule says; Qt then
// focuses the window's focus widget, which that made it.
bool QtWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) {
    const TControl* had_it = nullptr;
    for (const TControl* control : form_.Controls()) {
      if (&WidgetOf(*control) == focusWidget()) had_it = control;
    }
    if (TControl* to = KeyboardOnActivation(form_, had_it)) {
      WidgetOf(*to).setFocus(Qt::ActiveWindowFocusReason);
    }
  }
  return QWidget::event(event);
}

// A key the program does not take goes on, as Qt does with keys a widget ignores.
void QtWindow::keyPressEvent(QKeyEvent* event) {
  const bool taken = input_.KeyDown(VirtualKeyOf(event->key()), event->isAutoRepeat());
  const QList<uint> text = event->text().toUcs4();
  if (!text.isEmpty()) input_.CharacterTyped(text.front());
  if (!taken && text.isEmpty()) event->ignore();
}

// Qt hides the window once the event is accepted and over.
void QtWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  input_.Close([this, event] {
    BeforeHiding(*this);
    event->accept();
  });
}

void QtWindow::hideEvent(QHideEvent* event) {
  if (event->spontaneous()) return;
  // Not in closeEvent: a window closed there is destroyed after it, and
  // leaving full screen before it hides would release its surface twice
  // (Wayland aborts).
  input_.Hidden();
}

}  // namespace platform
