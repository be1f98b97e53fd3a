/*
 * Builds the Qt widgets behind the program's controls and carries input and state between the two.
 * MakeNativeControl picks the widget for a kind and wraps it in a QtControl, which places, labels
 * and updates it. Input goes the other way: key and mouse events pass through shared rules that
 * decide whether Qt's own handling runs, and clicks and slider moves reach the program through
 * connected signals.
 */
#include "platform/window/Controls.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "platform/qt/private/Fonts.h"
#include "platform/qt/private/Internal.h"
#include "platform/qt/private/QtControl.h"
#include "platform/qt/private/QtWindow.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/Form.h"
#include "platform/window/Layout.h"

namespace platform {

void PushButton::keyPressEvent(QKeyEvent* event) {
  switch (OnFocusedButton(VirtualKeyOf(event->key()), event->isAutoRepeat())) {
    case ButtonKey::kPress:
      event->accept();
      click();
      break;
    case ButtonKey::kIgnore:
      // Accepted without a click, so that Qt doesn't offer the key to the parent widget.
      event->accept();
      break;
    case ButtonKey::kControlsOwn:
      QPushButton::keyPressEvent(event);
      break;
  }
}

void ReportingSlider::keyPressEvent(QKeyEvent* event) {
  // Told before QSlider moves, so the key is already known when the move arrives through
  // valueChanged. Repeats aren't told again but still move the slider.
  if (!event->isAutoRepeat()) input_.KeyDown(VirtualKeyOf(event->key()));
  QSlider::keyPressEvent(event);
}

void ReportingSlider::keyReleaseEvent(QKeyEvent* event) {
  QSlider::keyReleaseEvent(event);
  // The reverse order of a press: QSlider finishes first, then the rules hear of the release, with
  // repeats marked as such.
  input_.KeyUp(VirtualKeyOf(event->key()), event->isAutoRepeat());
}

namespace {

MouseButton ButtonOf(const QMouseEvent& event) {
  switch (event.button()) {
    case Qt::LeftButton:
      return MouseButton::kLeft;
    case Qt::RightButton:
      return MouseButton::kRight;
    case Qt::MiddleButton:
      return MouseButton::kMiddle;
    default:
      return MouseButton::kOther;
  }
}

}  // namespace

void ReportingSlider::mousePressEvent(QMouseEvent* event) {
  // A refused press stops here, so QSlider starts no drag and the position stays.
  if (!input_.ButtonDown(ButtonOf(*event))) {
    event->accept();
    return;
  }
  QSlider::mousePressEvent(event);
}

void ReportingSlider::mouseMoveEvent(QMouseEvent* event) {
  if (input_.LeftButtonHeld()) QSlider::mouseMoveEvent(event);
}

void ReportingSlider::mouseReleaseEvent(QMouseEvent* event) {
  // Qt's handling is handed over as a callback, so ButtonUp decides whether it runs. The callback
  // holds the event, which is valid only during this call.
  if (!input_.ButtonUp(ButtonOf(*event), [this, event] { QSlider::mouseReleaseEvent(event); })) {
    event->accept();
  }
}

void ReportingSlider::focusOutEvent(QFocusEvent* event) {
  input_.FocusLost();
  QSlider::focusOutEvent(event);
}

}  // namespace platform

namespace platform {

QtControl::QtControl(TForm& form, std::unique_ptr<QWidget> widget)
    : form_(form), widget_(std::move(widget)) {
  // The window becomes the Qt parent while widget_ owns the widget too, so the control must be
  // destroyed before the window, which would otherwise delete its children itself.
  widget_->setParent(&QtWindow::Of(form));
  widget_->setFont(MappedFont(*form.Font));
  // A change of parent hides a widget, so it has to be shown again.
  widget_->show();
}

QWidget& WidgetOf(const TControl& control) {
  // The cast is unchecked; it holds because MakeNativeControl creates nothing but QtControl.
  return static_cast<QtControl&>(control.Native()).Widget();
}

void QtControl::Place(const ControlBounds& bounds) {
  widget_->setGeometry(bounds.left.Count(), bounds.top.Count(), bounds.width.Count(),
                       bounds.height.Count());
}

void QtControl::Enable(bool enabled) { widget_->setEnabled(enabled); }

void QtControl::SetText(const std::string& caption) {
  // A slider matches neither cast, so a caption leaves it unchanged.
  if (auto* label = qobject_cast<QLabel*>(widget_.get())) {
    label->setText(QString::fromStdString(caption));
  }
  if (auto* button = qobject_cast<QPushButton*>(widget_.get())) {
    button->setText(QString::fromStdString(caption));
  }
}

LogicalPixels QtControl::CaptionWidthAt(const std::string& caption, int percent) {
  // Measures from the form's font, not the widget's current one, so an earlier Condense doesn't
  // affect the result.
  const QFont font = percent == 100 ? MappedFont(*form_.Font) : CondensedFont(*form_.Font, percent);
  return LogicalPixels(QFontMetrics(font).horizontalAdvance(QString::fromStdString(caption)));
}

void QtControl::Condense(int percent) { widget_->setFont(CondensedFont(*form_.Font, percent)); }

void QtControl::NameFor(NativeControl* control) {
  if (auto* label = qobject_cast<QLabel*>(widget_.get())) {
    label->setBuddy(control ? &static_cast<QtControl*>(control)->Widget() : nullptr);
  }
}

// The program's changes are reported by the shared rules: the slider's own
// signal stays silent while they are shown.
void QtControl::ShowSlider(const SliderLook& look) {
  auto* slider = qobject_cast<QSlider*>(widget_.get());
  if (!slider) return;
  const QSignalBlocker quiet(slider);
  // The range goes first because setValue clamps to it: moving from 0..10 to 0..100 with position
  // 50 would otherwise stop at 10.
  slider->setRange(look.steps.min, look.steps.max);
  slider->setValue(look.steps.position);
  slider->setTickInterval(look.frequency);
  slider->setSingleStep(look.steps.line_size);
  slider->setPageStep(look.steps.page_size);
  const QSlider::TickPosition positions[] = {QSlider::TicksBelow, QSlider::TicksAbove,
                                             QSlider::TicksBothSides};
  // tick_marks is used as an index and must be 0, 1 or 2.
  slider->setTickPosition(positions[look.tick_marks]);
}

namespace {

std::unique_ptr<QWidget> MakeButton(ControlInput input) {
  auto button = std::make_unique<PushButton>();
  // QPushButton takes Enter as a click when auto-default is on; off, that rule plays no part in
  // keys passed on to it.
  button->setAutoDefault(false);
  QObject::connect(button.get(), &QPushButton::clicked, std::move(input.clicked));
  return button;
}

// The slider and its connection keep a reference to input, which must outlive the widget.
std::unique_ptr<QWidget> MakeSlider(SliderInput& input) {
  auto slider = std::make_unique<ReportingSlider>(input);
  slider->setOrientation(Qt::Horizontal);
  slider->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(slider.get(), &QSlider::valueChanged,
                   [&input](int position) { input.Moved(position); });
  return slider;
}

}  // namespace

std::unique_ptr<NativeControl> MakeNativeControl(TForm& form, ControlKind kind,
                                                 ControlInput input) {
  switch (kind) {
    case ControlKind::kButton:
      return std::make_unique<QtControl>(form, MakeButton(std::move(input)));
    case ControlKind::kSlider:
      // A slider needs input.slider to be set, as it is dereferenced unchecked.
      return std::make_unique<QtControl>(form, MakeSlider(*input.slider));
    case ControlKind::kLabel:
      break;
  }
  return std::make_unique<QtControl>(form, std::make_unique<QLabel>());
}

}  // namespace platform
