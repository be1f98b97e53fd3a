// The controls' part that is the same on every window system.
#include "platform/window/Controls.h"

#include <algorithm>
#include <utility>

#include "platform/window/Backend.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/Events.h"
#include "platform/window/Form.h"
#include "platform/window/Layout.h"
#include "platform/window/NativeControl.h"
#include "platform/window/NativeWindow.h"

namespace platform {

// The room is what lies right of `left`, less 2, but never under the bounds' width. With a caption
// of 120, left 10, client 100 and bounds 50, room is 88 and so is the label; at left 95 it is 50.
int LabelWidth(int caption_width, int left, int client_width, int bounds_width) {
  const int room = std::max(client_width - left - 2, bounds_width);
  return std::min(caption_width + 1, room);
}

std::vector<TControl*> InTabOrder(const std::vector<TControl*>& controls) {
  std::vector<TControl*> ordered;
  for (TControl* control : controls) {
    // A negative TabOrder, which a new control starts with, keeps it out of the chain.
    if (control->TabOrder >= 0) ordered.push_back(control);
  }
  // Stable, so controls with equal TabOrder keep the order they have in the list.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
  return ordered;
}

ButtonKey OnFocusedButton(std::uint16_t virtual_key, bool repeated) {
  if (virtual_key != vkReturn && virtual_key != vkSpace) return ButtonKey::kControlsOwn;
  // Tested before the keys are told apart, so that a held Space is kept from the control as well
  // as a held Return from clicking again.
  if (repeated) return ButtonKey::kIgnore;
  return virtual_key == vkReturn ? ButtonKey::kPress : ButtonKey::kControlsOwn;
}

// Tries widths from 100 percent downwards and takes the first that fits; at the lower limit it
// stops, even if the caption is still too wide.
int CaptionPercent(int room, const std::function<int(int percent)>& width_at) {
  if (room <= 0) return 100;
  int percent = 100;
  while (percent > kNarrowestCaption && width_at(percent) > room) percent -= kCaptionStep;
  return percent;
}

}  // namespace platform

TControl::TControl(TForm& Parent, platform::ControlKind kind, platform::ControlInput input)
    : parent_(Parent), native_(platform::MakeNativeControl(Parent, kind, std::move(input))) {
  // Listed before ControlsChanged, so the window finds the new control in the list. The derived
  // part is not yet built at this point.
  parent_.controls_.push_back(this);
  parent_.Native().ControlsChanged();
}

// Reaches into the form's list, so the form must still exist when a control goes.
TControl::~TControl() {
  std::vector<TControl*>& controls = parent_.controls_;
  controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  using platform::LogicalPixels;
  bounds_ = {LogicalPixels(ALeft), LogicalPixels(ATop), LogicalPixels(AWidth),
             LogicalPixels(AHeight)};
  // Drops a width taken by TakeWidth; a label measures its own again at the next SetCaption or
  // ParentResized.
  width_ = bounds_.width;
  native_->Place(Shown());
  FitCaption();
}

int TControl::GetLeft() const { return bounds_.left.Count(); }
int TControl::GetTop() const { return bounds_.top.Count(); }
int TControl::GetWidth() const { return width_.Count(); }
int TControl::GetHeight() const { return bounds_.height.Count(); }

platform::ControlBounds TControl::Shown() const {
  return {bounds_.left, bounds_.top, width_, bounds_.height};
}

// ParentChanged comes last: a label sets its caption anew there, and so replaces the width placed
// here by one for the new client area.
void TControl::ParentResized() {
  native_->Place(Shown());
  FitCaption();
  ParentChanged();
}

void TControl::TakeWidth(int width) {
  width_ = platform::LogicalPixels(width);
  native_->Place(Shown());
}

void TControl::SetEnabled(bool value) {
  enabled_ = value;
  native_->Enable(value);
}

void TControl::ShowCaption(std::string caption) {
  caption_ = std::move(caption);
  native_->SetText(caption_);
  FitCaption();
}

void TControl::FitCaption() {
  // An empty caption leaves the condensing as it was.
  if (caption_.empty()) return;
  const int percent = platform::CaptionPercent(Width - CaptionMargin(), [&](int at) {
    return native_->CaptionWidthAt(caption_, at).Count();
  });
  native_->Condense(percent);
}

TLabel::TLabel(TForm& Parent) : TControl(Parent, platform::ControlKind::kLabel, {}) {}

// Labels size themselves to their caption, as far as the form's client area reaches.
void TLabel::SetCaption(std::string value) {
  caption_ = std::move(value);
  Native().SetText(caption_);
  // Measured at 100 percent, whatever the condensing now, and against the bounds' width rather
  // than Width, or a long earlier caption would hold the label wide. FitCaption reads the width
  // taken here, so it follows.
  TakeWidth(platform::LabelWidth(Native().CaptionWidthAt(caption_, 100).Count(), Left,
                                 parent_.Native().ClientWidthForControls().Count(), BoundsWidth()));
  FitCaption();
}

void TLabel::SetFocusControl(TControl* value) {
  focus_control_ = value;
  Native().NameFor(value ? &value->Native() : nullptr);
}

void TControl::SetTabOrder(int value) {
  tab_order_ = value;
  // One change chains the whole form anew: orders 2, 0, -1, 0 give the second, fourth and first
  // control.
  parent_.Native().ChainTabOrder(platform::InTabOrder(parent_.Controls()));
}

// The callback is handed over before OnClick is constructed, so it may only be stored until the
// constructor is done.
TButton::TButton(TForm& Parent)
    : TControl(Parent, platform::ControlKind::kButton, {[this] { Clicked(); }, nullptr}) {}

int TButton::CaptionMargin() const { return platform::kButtonCaptionMargin; }

void TButton::Clicked() {
  if (Enabled && OnClick) platform::Dispatch([this] { OnClick(this); });
}

// Only the address of input_ is passed; the object itself is constructed after the base. Show
// waits for the body, when look_ holds its defaults.
TTrackBar::TTrackBar(TForm& Parent)
    : TControl(Parent, platform::ControlKind::kSlider, {{}, &input_}) {
  Show();
}

platform::SliderInput& platform::InputOf(TTrackBar& bar) { return bar.input_; }

void TTrackBar::Report() {
  if (OnChange) platform::Dispatch([this] { OnChange(this); });
}

void TTrackBar::Show() { Native().ShowSlider(look_); }

int TTrackBar::GetMin() const { return look_.steps.min; }
int TTrackBar::GetMax() const { return look_.steps.max; }
int TTrackBar::GetPosition() const { return look_.steps.position; }
int TTrackBar::GetFrequency() const { return look_.frequency; }
int TTrackBar::GetLineSize() const { return look_.steps.line_size; }
int TTrackBar::GetPageSize() const { return look_.steps.page_size; }
TTickMark TTrackBar::GetTickMarks() const { return look_.tick_marks; }

// A range set narrower than the other end takes that end along, and the
// position stays within it.
void TTrackBar::SetMin(int value) {
  look_.steps.min = value;
  look_.steps.max = std::max(look_.steps.max, value);
  // With range 0 to 10 and position 5, a Min of 20 makes Max 20 and the position 20. SetPosition
  // also shows the new range.
  SetPosition(look_.steps.position);
}

void TTrackBar::SetMax(int value) {
  look_.steps.max = value;
  look_.steps.min = std::min(look_.steps.min, value);
  SetPosition(look_.steps.position);
}

// A position set by the program goes through the same report rule as the user's moves.
void TTrackBar::SetPosition(int value) {
  look_.steps.position = platform::WithinRange(value, look_.steps);
  Show();
  // Last, so that a handler run from here reads the new position and finds the slider already
  // showing it.
  input_.Moved(look_.steps.position);
}

// Goes past input_, since neither range nor position changes.
void TTrackBar::SetFrequency(int value) {
  look_.frequency = value;
  Show();
}

void TTrackBar::SetLineSize(int value) {
  look_.steps.line_size = value;
  Show();
}

void TTrackBar::SetPageSize(int value) {
  look_.steps.page_size = value;
  Show();
}

void TTrackBar::SetTickMarks(TTickMark value) {
  look_.tick_marks = value;
  Show();
}
