#include "platform/qt/private/FormWindow.h"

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
#include <QPaintEvent>
#include <QPainter>
#include <utility>

#include "platform/pure/Exceptions.h"
#include "platform/window/Application.h"
#include "platform/window/Form.h"

namespace platform {

FormWindow::FormWindow(TForm& form)
    : QWidget(nullptr), form_(form), repaint_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
  if (repaint_fd_ < 0) {
    throw EOutOfResources(std::string("Das Fenster lässt sich nicht anlegen: ") +
                          std::strerror(errno));
  }
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  repaint_notifier_ = std::make_unique<QSocketNotifier>(repaint_fd_, QSocketNotifier::Read);
  connect(repaint_notifier_.get(), &QSocketNotifier::activated, this,
          &FormWindow::RepaintRequested);
  connect(&frame_watch_, &QTimer::timeout, this, &FormWindow::LookForFrame);
  connect(&full_screen_watch_, &QTimer::timeout, this, &FormWindow::LookAtFullScreenChange);
}

FormWindow::~FormWindow() {
  repaint_notifier_.reset();
  ::close(repaint_fd_);
}

void FormWindow::PostRepaint() {
  const std::uint64_t one = 1;
  // Only fails when the counter is full, and then a repaint is pending anyway.
  [[maybe_unused]] const ssize_t written = ::write(repaint_fd_, &one, sizeof one);
}

void FormWindow::RepaintRequested() {
  // Reading resets the counter; how many requests came does not matter.
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = ::read(repaint_fd_, &count, sizeof count);
  form_.Canvas->RepaintDelivered();
  update();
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

}  // namespace

// The frame goes 1:1 onto the window's device pixels: expanded straight into
// the window's backing store where that is a 32-bit image, else into one
// image kept for it and drawn from there. Nothing is allocated per frame.
void FormWindow::paintEvent(QPaintEvent* event) {
  // The copy of the shared pointer keeps the pixels alive while they are painted.
  const TFormCanvas::Surface surface = form_.Canvas->TakeSurfaceForPaint();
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
    QImage* store = backingStore() ? dynamic_cast<QImage*>(backingStore()->paintDevice()) : nullptr;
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

void FormWindow::moveEvent(QMoveEvent*) { KeepOuterSize(); }

void FormWindow::AwaitFrame() {
  frame_wait_.start();
  frame_watch_.start(50);
}

void FormWindow::LookForFrame() {
  if (KeepOuterSize() || frame_wait_.hasExpired(5000)) frame_watch_.stop();
}

void FormWindow::AwaitFullScreenChange() {
  full_screen_wait_.start();
  full_screen_watch_.start(10);
}

void FormWindow::LookAtFullScreenChange() {
  if (!FullScreenChangeDone() && !full_screen_wait_.hasExpired(1000)) return;
  full_screen_watch_.stop();
  FullScreenChangeEnded();
}

void FormWindow::resizeEvent(QResizeEvent*) {
  if (form_.OnResize) Dispatch([this] { form_.OnResize(&form_); });
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) click_armed_ = true;
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const bool click = click_armed_ && rect().contains(event->position().toPoint());
  click_armed_ = false;
  if (click && form_.OnClick) Dispatch([this] { form_.OnClick(&form_); });
}

void FormWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  click_armed_ = false;
  if (form_.OnDblClick) Dispatch([this] { form_.OnDblClick(&form_); });
}

namespace {

// The virtual-key code of the function keys; 0 for the keys no handler asks for.
std::uint16_t VirtualKey(int key) {
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return static_cast<std::uint16_t>(0x70 + key - Qt::Key_F1);
  return 0;
}

}  // namespace

void FormWindow::keyPressEvent(QKeyEvent* event) {
  std::uint16_t virtual_key = VirtualKey(event->key());
  if (virtual_key != 0 && form_.OnKeyDown && !event->isAutoRepeat()) {
    Dispatch([this, &virtual_key] { form_.OnKeyDown(&form_, virtual_key); });
  }
  const QList<uint> text = event->text().toUcs4();
  if (text.isEmpty() || !form_.OnKeyPress) return;
  char32_t key = text.front();
  Dispatch([this, &key] { form_.OnKeyPress(&form_, key); });
}

void FormWindow::closeEvent(QCloseEvent* event) {
  bool can_close = true;
  if (form_.OnCloseQuery) Dispatch([this, &can_close] { form_.OnCloseQuery(&form_, can_close); });
  if (!can_close) {
    event->ignore();
    return;
  }
  event->accept();
  if (Application && Application->MainForm() == &form_) Application->Terminate();
}

void FormWindow::hideEvent(QHideEvent* event) {
  if (event->spontaneous()) return;
  // A window shown again starts with its background, not with a stale frame.
  form_.Canvas->Clear();
  // Closed or hidden in full screen, it leaves full screen now, unseen. Not
  // in closeEvent: a window closed there is destroyed after it, and hiding
  // it first would release its surface twice (Wayland aborts).
  LeaveFullScreenHidden();
}

}  // namespace platform
