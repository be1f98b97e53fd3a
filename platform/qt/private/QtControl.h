// The Qt widgets behind controls. Only the backend and its tests include this header.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <memory>

#include "platform/window/NativeControl.h"

namespace platform {

// A control's widget, a child of its form's window. Implements all of
// NativeControl; a label's text is plain, a slider is horizontal.
class QtControl : public NativeControl {
 public:
  QtControl(TForm& form, std::unique_ptr<QWidget> widget);

  void Place(const ControlBounds& bounds) override;
  void Enable(bool enabled) override;
  void SetText(const std::string& caption) override;
  LogicalPixels CaptionWidthAt(const std::string& caption, int percent) override;
  void Condense(int percent) override;
  void NameFor(NativeControl* control) override;
  void ShowSlider(const SliderLook& look) override;

  QWidget& Widget() const { return *widget_; }

 private:
  const TForm& form_;
  std::unique_ptr<QWidget> widget_;
};

// The widget of a control the backend made.
QWidget& WidgetOf(const TControl& control);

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
  explicit ReportingSlider(SliderInput& input) : input_(input) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  SliderInput& input_;
};

}  // namespace platform
