/*
 * Paints a form's client area and carries its window events to the form's handlers, which run
 * inside Dispatch. A new frame is announced by PostRepaint, which queues a call to the GUI thread;
 * paintEvent then takes the surface from the canvas and draws it over the form's colour.
 */
#include "FormWidget.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "Application.h"
#include "Form.h"

namespace platform {

FormWidget::FormWidget(TForm& form) : QWidget(nullptr), form_(form) {
  // Qt no longer erases the background, so paintEvent must fill the whole area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

void FormWidget::PostRepaint() {
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Runs on the GUI thread; Qt drops the queued call if the widget is destroyed first.
        form_.Canvas->RepaintDelivered();
        update();
      },
      Qt::QueuedConnection);
}

void FormWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgb(ColorToPixel(form_.Color)));
  // The copy of the shared pointer keeps the pixels alive while they are painted.
  const TFormCanvas::Surface surface = form_.Canvas->TakeSurfaceForPaint();
  if (!surface.pixels) return;
  // The image borrows the pixels without copying them. A row is four bytes per pixel with no
  // padding: 2560 bytes for a width of 640.
  const QImage image(reinterpret_cast<const uchar*>(surface.pixels->Data()),
                     surface.pixels->Width(), surface.pixels->Height(),
                     static_cast<qsizetype>(surface.pixels->Width()) * 4, QImage::Format_RGB32);
  const qreal ratio = devicePixelRatioF();
  QImage on_device_pixels = image;
  on_device_pixels.setDevicePixelRatio(ratio);
  // The painter counts in logical pixels, the surface in device pixels. At a ratio of 1.5, an
  // offset of 30 becomes 20 and a width of 300 covers 200.
  painter.drawImage(QPointF(surface.x / ratio, surface.y / ratio), on_device_pixels);
}

void FormWidget::resizeEvent(QResizeEvent*) {
  if (form_.OnResize) Dispatch([this] { form_.OnResize(&form_); });
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) click_armed_ = true;
}

void FormWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Qt sends the release here even when the pointer has left the window, so the position decides.
  const bool click = click_armed_ && rect().contains(event->position().toPoint());
  click_armed_ = false;
  if (click && form_.OnClick) Dispatch([this] { form_.OnClick(&form_); });
}

void FormWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  click_armed_ = false;
  if (form_.OnDblClick) Dispatch([this] { form_.OnDblClick(&form_); });
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
  const QList<uint> text = event->text().toUcs4();
  if (text.isEmpty() || !form_.OnKeyPress) return;
  char32_t key = text.front();
  Dispatch([this, &key] { form_.OnKeyPress(&form_, key); });
}

void FormWidget::closeEvent(QCloseEvent* event) {
  // Without a handler, or if it leaves the value alone, the window closes.
  bool can_close = true;
  if (form_.OnCloseQuery) Dispatch([this, &can_close] { form_.OnCloseQuery(&form_, can_close); });
  if (!can_close) {
    event->ignore();
    return;
  }
  event->accept();
  if (Application && Application->MainForm() == &form_) Application->Terminate();
}

// A spontaneous hide comes from the window system, as when minimising, and keeps the frame.
void FormWidget::hideEvent(QHideEvent* event) {
  // A window shown again starts with its background, not with a stale frame.
  if (!event->spontaneous()) form_.Canvas->Clear();
}

}  // namespace platform
