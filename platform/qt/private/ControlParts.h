// The Qt widgets behind controls. Only platform sources include this header.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <functional>
#include <memory>

namespace platform {

struct ControlParts {
  explicit ControlParts(std::unique_ptr<QWidget> w) : widget(std::move(w)) {}
  std::unique_ptr<QWidget> widget;
  // Room the widget's own decoration takes from the caption's width.
  int caption_margin = 0;
  // The width the bounds gave, before a label grew to its caption.
  int bounds_width = 0;
};

// A slider that also reports the release of a key or the mouse button.
class ReportingSlider : public QSlider {
 public:
  using QSlider::QSlider;
  std::function<void()> on_release;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace platform
