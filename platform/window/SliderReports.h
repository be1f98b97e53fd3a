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
#include <set>

namespace platform {

class SliderReports {
 public:
  void KeyDown(std::uint16_t virtual_key);
  bool KeyUp(std::uint16_t virtual_key, bool repeated);
  void LeftButtonDown() { left_down_ = true; }
  bool LeftButtonUp();
  void FocusLost() { keys_down_.clear(); }
  // The thumb is at `position` now, moved by the user or the program.
  bool Moved(int position);

 private:
  std::set<std::uint16_t> keys_down_;
  bool left_down_ = false;
  int reported_position_ = 0;
};

}  // namespace platform
