// The Qt widgets behind controls. Only the backend and its tests include this header.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <functional>
#include <memory>

#include "platform/window/SliderReports.h"

class TTrackBar;

namespace platform {

struct ControlParts {
  explicit ControlParts(std::unique_ptr<QWidget> w) : widget(std::move(w)) {}
  std::unique_ptr<QWidget> widget;
};

// A push button that gives its keys to the buttons' rule (ButtonKeys.h).
class PushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A slider that tells its input (SliderReports.h) what it does, and gives
// its control only what the rule lets it have.
class ReportingSlider : public QSlider {
 public:
  using QSlider::QSlider;
  SliderInput* input = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace platform
