// The Qt widget behind a TForm. Only the backend and its tests include this header.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/qt/private/QtGraphicsCard.h"
#include "platform/window/FormInput.h"
#include "platform/window/GpuPresenter.h"
#include "platform/window/NativeWindow.h"

class TControl;
class TForm;

namespace platform {

// A form's window as a top-level widget. Implements all of NativeWindow;
// minimised is a state the window manager may refuse, and a window manager
// that frames windows late is waited for (AwaitFrame).
class QtWindow : public QWidget, public NativeWindow {
  Q_OBJECT

 public:
  explicit QtWindow(TForm& form);
  static QtWindow& Of(const TForm& form) { return static_cast<QtWindow&>(form.Native()); }

  ~QtWindow() override;

  FormInput& Input() override { return input_; }
  void Show(bool with_focus) override;
  void Hide() override;
  bool Visible() const override { return isVisible(); }
  void Close() override { close(); }
  void Going() override;
  DevicePixels ClientWidth() const override;
  DevicePixels ClientHeight() const override;
  void SetClientWidth(int value) override;
  void SetClientHeight(int value) override;
  LogicalPixels Left() const override;
  LogicalPixels Top() const override;
  LogicalPixels Width() const override;
  LogicalPixels Height() const override;
  void SetLeft(LogicalPixels value) override;
  void SetTop(LogicalPixels value) override;
  void SetWidth(LogicalPixels value) override { SetOuterWidth(value.Count()); }
  void SetHeight(LogicalPixels value) override { SetOuterHeight(value.Count()); }
  TWindowState WindowState() const override;
  void SetWindowState(TWindowState state) override;
  bool FullScreen() const override { return wanted_full_screen_; }
  void SetFullScreen(bool value) override;
  void LeaveFullScreenUnseen() override;
  void ShowColor(TColor) override { Present(); }
  void ShowBorderIcons(TBorderIcons icons) override;
  void SetCaption(const std::string& caption) override;
  void Name(const std::string& name, const std::string& shown) override;
  LogicalPixels ClientWidthForControls() const override { return LogicalPixels(width()); }
  void ControlsChanged() override;
  void ChainTabOrder(const std::vector<TControl*>& ordered) override;

  // Thread-safe: asks the GUI thread to repaint the client area. The request
  // travels through an eventfd that a QSocketNotifier watches, so the drawing
  // thread makes no Qt call at all: Qt's own thread-safe way, a queued
  // invokeMethod, posts an event from the drawing thread, and ThreadSanitizer
  // reports data races inside Qt's event posting for it (Qt's internals are
  // not built for the sanitizer). The eventfd is made with the window; when
  // none can be had, the window cannot be made either (EOutOfResources).
  // False when the request could not be made.
  bool PostRepaint() override;
  void CanvasMade(TFormCanvas& canvas) override;

  // The canvas's surface through the presenter: the graphics card shows a
  // frame it holds, the window's own painting the rest (PaintInSoftware,
  // at once where `now`, else at the next paint). Its time on the window's
  // thread is what the presenter measures.
  void Present();
  void PaintInSoftware(bool now);

  // Looks for the frame a window manager gives the window for a few seconds,
  // so that the outer size set before is kept also when it is told late.
  void AwaitFrame();

  // Watches a change to or from full screen until the window system has
  // carried it out, for a second at most, then tells the form.
  void AwaitFullScreenChange();

  // The frame as the window system knows it now: none before the window is
  // shown, and none where nothing frames it.
  QMargins Frame() const;
  // The outer size, kept once a window manager has framed the window.
  void SetOuterWidth(int value);
  void SetOuterHeight(int value);
  void ForgetOuterSize(bool width, bool height);
  // Once a window manager has framed the window, the outer size set before
  // stays the outer size: the client area gives way to the frame. False
  // while the frame is not known yet.
  bool KeepOuterSize();

 protected:
  bool event(QEvent* event) override;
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

  struct Placement {
    int x, y, width, height;  // the client area, in the window system's units
    bool maximized;
  };
  // Whether the change to or from full screen last asked of the window
  // system is done; and the word that it is, or that the wait is over.
  bool FullScreenChangeDone() const;
  void FullScreenChangeEnded();
  void Restore(const Placement& before);
  void ApplyFullScreen();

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
  FormInput input_;
  // The graphics card's context goes while the window is there.
  std::unique_ptr<QtGraphicsCard> card_;
  std::unique_ptr<GpuPresenter> presenter_;
  bool wanted_full_screen_ = false;
  std::optional<Placement> before_full_screen_;  // set while the window is asked to be full screen
  std::optional<Placement> full_screen_change_;  // a change under way; leaving: the placement back
  int outer_width_ = 0;                          // 0: the client size was set last
  int outer_height_ = 0;
};

}  // namespace platform
