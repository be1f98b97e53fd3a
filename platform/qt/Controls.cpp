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
  if (!event->isAutoRepeat()) reports_.KeyDown(VirtualKeyOf(event->key()));
  QSlider::keyPressEvent(event);
}

void ReportingSlider::keyReleaseEvent(QKeyEvent* event) {
  QSlider::keyReleaseEvent(event);
  if (reports_.KeyUp(VirtualKeyOf(event->key()), event->isAutoRepeat())) Report();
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
  if (!reports_.ButtonDown(ButtonOf(*event)).control_acts) {
    event->accept();
    return;
  }
  QSlider::mousePressEvent(event);
}

void ReportingSlider::mouseMoveEvent(QMouseEvent* event) {
  if (reports_.LeftButtonHeld()) QSlider::mouseMoveEvent(event);
}

void ReportingSlider::mouseReleaseEvent(QMouseEvent* event) {
  const ButtonAnswer answer = reports_.ButtonUp(ButtonOf(*event));
  if (!answer.control_acts) {
    event->accept();
    return;
  }
  QSlider::mouseReleaseEvent(event);
  if (answer.report) Report();
}

void ReportingSlider::focusOutEvent(QFocusEvent* event) {
  reports_.FocusLost();
  QSlider::focusOutEvent(event);
}

void ReportingSlider::Moved(int position) {
  if (reports_.Moved(position)) Report();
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

void TControl::SetEnabled(bool value) {
  enabled_ = value;
  parts_->widget->setEnabled(value);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  parts_->widget->setGeometry(ALeft, ATop, AWidth, AHeight);
  parts_->bounds_width = AWidth;
  FitCaption();
}

int TControl::GetLeft() const { return parts_->widget->x(); }
int TControl::GetTop() const { return parts_->widget->y(); }
int TControl::GetWidth() const { return parts_->widget->width(); }
int TControl::GetHeight() const { return parts_->widget->height(); }

TLabel::TLabel(TForm& Parent) : TControl(Parent, Make<QLabel>(Parent)) {}

void TLabel::SetFocusControl(TControl* value) {
  focus_control_ = value;
  As<QLabel>(*this).setBuddy(value ? platform::FormAccess::Parts(*value).widget.get() : nullptr);
}

std::string TLabel::GetCaption() const { return As<QLabel>(*this).text().toStdString(); }

namespace platform {

void SetLabelText(TLabel& label, const std::string& caption) {
  As<QLabel>(label).setText(QString::fromStdString(caption));
}

int LabelCaptionWidth(const TLabel& label, const std::string& caption) {
  return QFontMetrics(MappedFont(*FormAccess::Parent(label).Font))
      .horizontalAdvance(QString::fromStdString(caption));
}

std::string ShownCaption(const TControl& control) {
  const QWidget& widget = *FormAccess::Parts(control).widget;
  if (auto* label = qobject_cast<const QLabel*>(&widget)) return label->text().toStdString();
  if (auto* button = qobject_cast<const QPushButton*>(&widget)) return button->text().toStdString();
  return {};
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

int LabelBoundsWidth(const TLabel& label) { return FormAccess::Parts(label).bounds_width; }

void SetLabelWidth(TLabel& label, int width) {
  QLabel& widget = As<QLabel>(label);
  widget.resize(width, widget.height());
}

}  // namespace platform

TButton::TButton(TForm& Parent) : TControl(Parent, Make<platform::PushButton>(Parent)) {
  auto& button = As<QPushButton>(*this);
  button.setAutoDefault(false);
  QObject::connect(&button, &QPushButton::clicked, [this] { Clicked(); });
}

std::string TButton::GetCaption() const { return As<QPushButton>(*this).text().toStdString(); }
void TButton::SetCaption(std::string value) {
  As<QPushButton>(*this).setText(QString::fromStdString(value));
  FitCaption();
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
  QObject::connect(&slider, &QSlider::valueChanged,
                   [&slider](int position) { slider.Moved(position); });
  slider.on_report = [this] { Report(); };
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
