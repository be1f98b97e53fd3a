// The controls' part that is the same on every window system.
#include "platform/window/Controls.h"

#include <algorithm>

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

void TControl::FitCaption() {
  const std::string caption = platform::ShownCaption(*this);
  if (caption.empty()) return;
  const int percent = platform::CaptionPercent(Width - CaptionMargin(), [&](int at) {
    return platform::CaptionWidthAt(*this, caption, at);
  });
  platform::CondenseCaption(*this, percent);
}

// Labels size themselves to their caption, as far as the form's client area reaches.
void TLabel::SetCaption(std::string value) {
  platform::SetLabelText(*this, value);
  const int width = platform::LabelWidth(platform::LabelCaptionWidth(*this, value), Left,
                                         platform::ClientWidthForControls(parent_),
                                         platform::LabelBoundsWidth(*this));
  platform::SetLabelWidth(*this, width);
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

void TTrackBar::Report() {
  if (OnChange) platform::Dispatch([this] { OnChange(this); });
}
