/*
 * Decides which slider events become reports and where keys move the thumb. SliderInput passes
 * events to SliderReports, which remembers the slider keys and left button pressed and the
 * position last reported, and calls the bar's Report() when the answer asks for one. A release
 * counts only after its press was noted, so presses must be passed on as well.
 */
#include "platform/window/SliderReports.h"

#include "platform/window/Controls.h"
#include "platform/window/Events.h"

#include <algorithm>

namespace platform {

bool IsSliderKey(std::uint16_t virtual_key) {
  switch (virtual_key) {
    case vkLeft:
    case vkRight:
    case vkUp:
    case vkDown:
    case vkPrior:
    case vkNext:
    case vkHome:
    case vkEnd:
      return true;
    default:
      return false;
  }
}

std::optional<int> PositionAfterKey(std::uint16_t virtual_key, const SliderSteps& slider) {
  int position = slider.position;
  switch (virtual_key) {
    case vkLeft:
    case vkDown:
      position -= slider.line_size;
      break;
    case vkRight:
    case vkUp:
      position += slider.line_size;
      break;
    case vkNext:
      position -= slider.page_size;
      break;
    case vkPrior:
      position += slider.page_size;
      break;
    case vkHome:
      position = slider.min;
      break;
    case vkEnd:
      position = slider.max;
      break;
    default:
      return std::nullopt;
  }
  // At 9 in a range of 0 to 10 with a page of 2, Page Up reaches 11 and is held to 10.
  return WithinRange(position, slider);
}

int WithinRange(int position, const SliderSteps& slider) {
  // std::clamp needs an upper bound no lower than its lower one; min 5 with max 3 thus gives 5.
  return std::clamp(position, slider.min, std::max(slider.min, slider.max));
}

void SliderReports::KeyDown(std::uint16_t virtual_key) {
  if (IsSliderKey(virtual_key)) keys_down_.insert(virtual_key);
}

// A held key repeats as releases and presses marked as repeats: only the last release counts.
bool SliderReports::KeyUp(std::uint16_t virtual_key, bool repeated) {
  // A repeat's release returns before the erase, so the key stays noted for the last release.
  return !repeated && keys_down_.erase(virtual_key) > 0;
}

ButtonAnswer SliderReports::ButtonDown(MouseButton button) {
  if (button != MouseButton::kLeft) return {};
  left_down_ = true;
  return {true, false};
}

ButtonAnswer SliderReports::ButtonUp(MouseButton button) {
  if (button != MouseButton::kLeft || !left_down_) return {};
  left_down_ = false;
  return {true, true};
}

void SliderInput::KeyUp(std::uint16_t virtual_key, bool repeated) {
  if (reports_.KeyUp(virtual_key, repeated)) Report();
}

bool SliderInput::ButtonUp(MouseButton button, const std::function<void()>& control_acts) {
  const ButtonAnswer answer = reports_.ButtonUp(button);
  if (!answer.control_acts) return false;
  // Comes first, so that the report follows whatever the control does with the release.
  control_acts();
  if (answer.report) Report();
  return true;
}

void SliderInput::Moved(int position) {
  bar_.look_.steps.position = position;
  if (reports_.Moved(position)) Report();
}

void SliderInput::MoveTo(int position) { bar_.Position = position; }

const SliderSteps& SliderInput::Steps() const { return bar_.look_.steps; }

void SliderInput::Report() { bar_.Report(); }

bool SliderReports::Moved(int position) {
  // The reported position starts at 0, so a first move to 0 reports nothing.
  if (position == reported_position_) return false;
  reported_position_ = position;
  return true;
}

}  // namespace platform
