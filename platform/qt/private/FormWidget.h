// The Qt widget behind a TForm. Only platform sources include this header.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <memory>

class TForm;

namespace platform {

class FormWidget : public QWidget {
  Q_OBJECT

 public:
  explicit FormWidget(TForm& form);

  ~FormWidget() override;

  // Thread-safe: asks the GUI thread to repaint the client area. The request
  // travels through an eventfd that a QSocketNotifier watches, so the drawing
  // thread makes no Qt call at all: Qt's own thread-safe way, a queued
  // invokeMethod, posts an event from the drawing thread, and ThreadSanitizer
  // reports data races inside Qt's event posting for it (Qt's internals are
  // not built for the sanitizer). The eventfd is made with the window; when
  // none can be had, the window cannot be made either (EOutOfResources).
  void PostRepaint();

  // Looks for the frame a window manager gives the window for a few seconds,
  // so that the outer size set before is kept also when it is told late.
  void AwaitFrame();

  // Watches a change to or from full screen until the window system has
  // carried it out, for a second at most, then tells the form.
  void AwaitFullScreenChange();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void RepaintRequested();
  void LookForFrame();
  void LookAtFullScreenChange();

  TForm& form_;
  int repaint_fd_;
  std::unique_ptr<QSocketNotifier> repaint_notifier_;
  QTimer frame_watch_;
  QElapsedTimer frame_wait_;
  QTimer full_screen_watch_;
  QElapsedTimer full_screen_wait_;
  // The frame at 32 bits per pixel, where the window's backing store is not
  // an image to expand it into; reused from paint to paint.
  QImage expanded_;
  // A click is the release of a press that began in the window; the release
  // that ends a double click is not one.
  bool click_armed_ = false;
};

}  // namespace platform
