// The controls' part that is the same on every window system.
#include "platform/window/Controls.h"

#include <algorithm>
#include <utility>

#include "platform/window/Backend.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/Events.h"
#include "platform/window/FormAccess.h"
#include "platform/window/Layout.h"

namespace platform {

int LabelWidth(int caption_width, int left, int client_width, int bounds_width) {
  const int room = std::max(client_width - left - 2, bounds_width);
  return std::min(caption_width + 1, room);
}

std::vector<TControl*> InTabOrder(const std::vector<TControl*>& controls) {
  std::vector<TControl*> ordered;
  for (TControl* control : controls) {
    if (control->TabOrder >= 0) ordered.push_back(control);
  }
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const TControl* a, const TControl* b) { return a->TabOrder < b->TabOrder; });
  return ordered;
}

ButtonKey OnFocusedButton(std::uint16_t virtual_key, bool repeated) {
  if (virtual_key != vkReturn && virtual_key != vkSpace) return ButtonKey::kControlsOwn;
  if (repeated) return ButtonKey::kIgnore;
  return virtual_key == vkReturn ? ButtonKey::kPress : ButtonKey::kControlsOwn;
}

int CaptionPercent(int room, const std::function<int(int percent)>& width_at) {
  if (room <= 0) return 100;
  int percent = 100;
  while (percent > kNarrowestCaption && width_at(percent) > room) percent -= kCaptionStep;
  return percent;
}

}  // namespace platform

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  using platform::LogicalPixels;
  bounds_ = {LogicalPixels(ALeft), LogicalPixels(ATop), LogicalPixels(AWidth),
             LogicalPixels(AHeight)};
  width_ = bounds_.width;
  platform::PlaceControl(*this, Shown());
  FitCaption();
}

int TControl::GetLeft() const { return bounds_.left.Count(); }
int TControl::GetTop() const { return bounds_.top.Count(); }
int TControl::GetWidth() const { return width_.Count(); }
int TControl::GetHeight() const { return bounds_.height.Count(); }

platform::ControlBounds TControl::Shown() const {
  return {bounds_.left, bounds_.top, width_, bounds_.height};
}

void TControl::TakeWidth(int width) {
  width_ = platform::LogicalPixels(width);
  platform::PlaceControl(*this, Shown());
}

void TControl::SetEnabled(bool value) {
  enabled_ = value;
  platform::EnableControl(*this, value);
}

void TControl::ShowCaption(std::string caption) {
  caption_ = std::move(caption);
  platform::SetControlText(*this, caption_);
  FitCaption();
}

void TControl::FitCaption() {
  if (caption_.empty()) return;
  const int percent = platform::CaptionPercent(Width - CaptionMargin(), [&](int at) {
    return platform::CaptionWidthAt(*this, caption_, at);
  });
  platform::CondenseCaption(*this, percent);
}

// Labels size themselves to their caption, as far as the form's client area reaches.
void TLabel::SetCaption(std::string value) {
  caption_ = std::move(value);
  platform::SetControlText(*this, caption_);
  TakeWidth(platform::LabelWidth(platform::LabelCaptionWidth(*this, caption_), Left,
                                 platform::ClientWidthForControls(parent_), BoundsWidth()));
  FitCaption();
}

void TControl::SetTabOrder(int value) {
  tab_order_ = value;
  platform::ChainTabOrder(parent_, platform::InTabOrder(platform::FormAccess::Controls(parent_)));
}

int TButton::CaptionMargin() const { return platform::kButtonCaptionMargin; }

void TButton::Clicked() {
  if (Enabled && OnClick) platform::Dispatch([this] { OnClick(this); });
}

platform::SliderInput& platform::InputOf(TTrackBar& bar) { return bar.input_; }

void TTrackBar::Report() {
  if (OnChange) platform::Dispatch([this] { OnChange(this); });
}
