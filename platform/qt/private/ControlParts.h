// The Qt widgets behind controls. Only platform sources include this header.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <functional>
#include <memory>
#include <set>

namespace platform {

struct ControlParts {
  explicit ControlParts(std::unique_ptr<QWidget> w) : widget(std::move(w)) {}
  std::unique_ptr<QWidget> widget;
  // Room the widget's own decoration takes from the caption's width.
  int caption_margin = 0;
  // The width the bounds gave, before a label grew to its caption.
  int bounds_width = 0;
};

// A push button that Return and Enter press too, as Space does, while it has the focus.
class PushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A slider worked by its own keys (arrows, Page Up/Down, Home, End) and the
// left mouse button, which also reports the release of such a key pressed
// on it, or of the left button pressed on it. Other keys, and the release of
// a key pressed elsewhere (an arrow key on a button moves the focus on to
// the slider), report nothing; the right and middle buttons do nothing at all.
class ReportingSlider : public QSlider {
 public:
  using QSlider::QSlider;
  std::function<void()> on_release;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  std::set<int> keys_down_;
  bool left_down_ = false;
};

}  // namespace platform
