// When a slider reports, the same on every window system: every step that
// moves the thumb (dragging, its keys, clicks beside the thumb), and once
// more on the release of one of its own keys (arrows, Page Up/Down, Home,
// End) pressed on it, or of the left button pressed on it. Other keys, a key
// released after the focus moved on (an arrow key on a button moves the
// focus on to the slider), and the right and middle buttons report nothing;
// a position the program sets is reported only when it changes. A backend
// tells these what its control did; each true answer is one report.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>

class TTrackBar;

namespace platform {

// A slider's range, position and steps; as made, the same on every backend:
// from 0 to 10, a line of 1 and a page of 2.
struct SliderSteps {
  int min = 0;
  int max = 10;
  int position = 0;
  int line_size = 1;
  int page_size = 2;
};
inline constexpr SliderSteps kNewSlider{};
// A new slider's ticks: one at every position.
inline constexpr int kNewSliderFrequency = 1;

// The nearest position within the slider's range; a range whose max is
// below its min has its min alone.
int WithinRange(int position, const SliderSteps& slider);

// Whether the key is one of a slider's own: the arrows, Page Up and Down,
// Home and End.
bool IsSliderKey(std::uint16_t virtual_key);

// Where a slider's own key moves the thumb: Right and Up a line towards
// Max, Left and Down a line towards Min, Page Up a page towards Max, Page
// Down a page towards Min, Home and End to the ends; within the range.
// Nothing for another key. (A Windows trackbar, Windows' own control, takes
// Up and Page Up towards Min, as every Windows trackbar does.)
std::optional<int> PositionAfterKey(std::uint16_t virtual_key, const SliderSteps& slider);

enum class MouseButton { kLeft, kRight, kMiddle, kOther };

// What a slider does with a mouse button's press or release: whether the
// window system's control may have it at all (only the left button acts on
// a slider), and whether it is one report.
struct ButtonAnswer {
  bool control_acts = false;
  bool report = false;
};

class SliderReports {
 public:
  void KeyDown(std::uint16_t virtual_key);
  bool KeyUp(std::uint16_t virtual_key, bool repeated);
  ButtonAnswer ButtonDown(MouseButton button);
  // Only the release of the left button pressed on the slider ends a drag;
  // a second release the window system sends is not given to the control.
  ButtonAnswer ButtonUp(MouseButton button);
  // Whether the left button pressed on the slider is still down: only then
  // may the control drag the thumb.
  bool LeftButtonHeld() const { return left_down_; }
  void FocusLost() { keys_down_.clear(); }
  // The thumb is at `position` now, moved by the user or the program.
  bool Moved(int position);

 private:
  std::set<std::uint16_t> keys_down_;
  bool left_down_ = false;
  int reported_position_ = 0;
};

// A slider's one way to its reports: each backend tells it what the
// window system's control did, and it reports to the program (OnChange)
// where the rule above asks.
class SliderInput {
 public:
  explicit SliderInput(TTrackBar& bar) : bar_(bar) {}

  void KeyDown(std::uint16_t virtual_key) { reports_.KeyDown(virtual_key); }
  void KeyUp(std::uint16_t virtual_key, bool repeated);
  // Whether the control may have the press.
  bool ButtonDown(MouseButton button) { return reports_.ButtonDown(button).control_acts; }
  // Whether the control may have the release; if so, `control_acts` gives
  // it to the control, and the release is reported after that.
  bool ButtonUp(MouseButton button, const std::function<void()>& control_acts);
  bool LeftButtonHeld() const { return reports_.LeftButtonHeld(); }
  void FocusLost() { reports_.FocusLost(); }
  // The thumb is at `position` now, moved by the user or the program.
  void Moved(int position);
  // The user moved the thumb where the window system's control does not
  // keep it: to the nearest position in range, as the program would.
  void MoveTo(int position);
  // The slider's range, position and steps as the program set them.
  const SliderSteps& Steps() const;

 private:
  void Report();

  TTrackBar& bar_;
  SliderReports reports_;
};

}  // namespace platform
