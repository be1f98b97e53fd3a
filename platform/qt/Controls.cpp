#include "platform/window/Controls.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "platform/qt/private/ControlParts.h"
#include "platform/qt/private/Fonts.h"
#include "platform/qt/private/FormWindow.h"
#include "platform/qt/private/Internal.h"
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
      event->accept();
      break;
    case ButtonKey::kControlsOwn:
      QPushButton::keyPressEvent(event);
      break;
  }
}

void ReportingSlider::keyPressEvent(QKeyEvent* event) {
  if (!event->isAutoRepeat()) input->KeyDown(VirtualKeyOf(event->key()));
  QSlider::keyPressEvent(event);
}

void ReportingSlider::keyReleaseEvent(QKeyEvent* event) {
  QSlider::keyReleaseEvent(event);
  input->KeyUp(VirtualKeyOf(event->key()), event->isAutoRepeat());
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
  if (!input->ButtonDown(ButtonOf(*event))) {
    event->accept();
    return;
  }
  QSlider::mousePressEvent(event);
}

void ReportingSlider::mouseMoveEvent(QMouseEvent* event) {
  if (input->LeftButtonHeld()) QSlider::mouseMoveEvent(event);
}

void ReportingSlider::mouseReleaseEvent(QMouseEvent* event) {
  if (!input->ButtonUp(ButtonOf(*event), [this, event] { QSlider::mouseReleaseEvent(event); })) {
    event->accept();
  }
}

void ReportingSlider::focusOutEvent(QFocusEvent* event) {
  input->FocusLost();
  QSlider::focusOutEvent(event);
}

}  // namespace platform

namespace {

template <class TWidget>
std::unique_ptr<platform::ControlParts> Make(TForm& parent) {
  auto parts = std::make_unique<platform::ControlParts>(std::make_unique<TWidget>());
  parts->widget->setParent(&platform::FormAccess::Window(parent));
  parts->widget->setFont(platform::MappedFont(*parent.Font));
  parts->widget->show();
  return parts;
}

template <class TWidget>
TWidget& As(const TControl& control) {
  return static_cast<TWidget&>(*platform::FormAccess::Parts(control).widget);
}

platform::ReportingSlider& Slider(const TTrackBar& bar) {
  return As<platform::ReportingSlider>(bar);
}

}  // namespace

TControl::TControl(TForm& Parent, std::unique_ptr<platform::ControlParts> parts)
    : parent_(Parent), parts_(std::move(parts)) {
  platform::FormAccess::Adopt(*this);
  platform::FormAccess::Window(parent_).ControlAdded();
}

TControl::~TControl() { platform::FormAccess::Release(*this); }

TLabel::TLabel(TForm& Parent) : TControl(Parent, Make<QLabel>(Parent)) {}

void TLabel::SetFocusControl(TControl* value) {
  focus_control_ = value;
  As<QLabel>(*this).setBuddy(value ? platform::FormAccess::Parts(*value).widget.get() : nullptr);
}

namespace platform {

void PlaceControl(TControl& control, const ControlBounds& bounds) {
  FormAccess::Parts(control).widget->setGeometry(bounds.left.Count(), bounds.top.Count(),
                                                 bounds.width.Count(), bounds.height.Count());
}

void EnableControl(TControl& control, bool enabled) {
  FormAccess::Parts(control).widget->setEnabled(enabled);
}

void SetControlText(TControl& control, const std::string& caption) {
  QWidget& widget = *FormAccess::Parts(control).widget;
  if (auto* label = qobject_cast<QLabel*>(&widget)) label->setText(QString::fromStdString(caption));
  if (auto* button = qobject_cast<QPushButton*>(&widget)) {
    button->setText(QString::fromStdString(caption));
  }
}

int LabelCaptionWidth(const TLabel& label, const std::string& caption) {
  return QFontMetrics(MappedFont(*FormAccess::Parent(label).Font))
      .horizontalAdvance(QString::fromStdString(caption));
}

int CaptionWidthAt(const TControl& control, const std::string& caption, int percent) {
  return QFontMetrics(CondensedFont(*FormAccess::Parent(control).Font, percent))
      .horizontalAdvance(QString::fromStdString(caption));
}

void CondenseCaption(TControl& control, int percent) {
  FormAccess::Parts(control).widget->setFont(
      CondensedFont(*FormAccess::Parent(control).Font, percent));
}

int ClientWidthForControls(const TForm& form) { return FormAccess::Window(form).width(); }

}  // namespace platform

TButton::TButton(TForm& Parent) : TControl(Parent, Make<platform::PushButton>(Parent)) {
  auto& button = As<QPushButton>(*this);
  button.setAutoDefault(false);
  QObject::connect(&button, &QPushButton::clicked, [this] { Clicked(); });
}

TTrackBar::TTrackBar(TForm& Parent) : TControl(Parent, Make<platform::ReportingSlider>(Parent)) {
  platform::ReportingSlider& slider = Slider(*this);
  slider.setOrientation(Qt::Horizontal);
  slider.setTickPosition(QSlider::TicksBelow);
  slider.setRange(platform::kNewSlider.min, platform::kNewSlider.max);
  slider.setTickInterval(platform::kNewSliderFrequency);
  slider.setSingleStep(platform::kNewSlider.line_size);
  slider.setPageStep(platform::kNewSlider.page_size);
  slider.setFocusPolicy(Qt::StrongFocus);
  slider.input = &platform::InputOf(*this);
  QObject::connect(&slider, &QSlider::valueChanged,
                   [&slider](int position) { slider.input->Moved(position); });
}

int TTrackBar::GetMin() const { return Slider(*this).minimum(); }
void TTrackBar::SetMin(int value) { Slider(*this).setMinimum(value); }
int TTrackBar::GetMax() const { return Slider(*this).maximum(); }
void TTrackBar::SetMax(int value) { Slider(*this).setMaximum(value); }
int TTrackBar::GetPosition() const { return Slider(*this).value(); }
void TTrackBar::SetPosition(int value) { Slider(*this).setValue(value); }
int TTrackBar::GetFrequency() const { return Slider(*this).tickInterval(); }
void TTrackBar::SetFrequency(int value) { Slider(*this).setTickInterval(value); }
int TTrackBar::GetLineSize() const { return Slider(*this).singleStep(); }
void TTrackBar::SetLineSize(int value) { Slider(*this).setSingleStep(value); }
int TTrackBar::GetPageSize() const { return Slider(*this).pageStep(); }
void TTrackBar::SetPageSize(int value) { Slider(*this).setPageStep(value); }

void TTrackBar::SetTickMarks(TTickMark value) {
  tick_marks_ = value;
  const QSlider::TickPosition positions[] = {QSlider::TicksBelow, QSlider::TicksAbove,
                                             QSlider::TicksBothSides};
  Slider(*this).setTickPosition(positions[value]);
}
