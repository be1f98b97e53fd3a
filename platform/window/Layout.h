// Where controls go, the same on every window system. All in the form's
// control units (the program's pixels at 96 dots per inch; see Controls.h).
#pragma once

#include <vector>

class TControl;

namespace platform {

// A label is as wide as its caption (and a pixel), as far as the form's
// client area reaches, and never narrower than its bounds.
int LabelWidth(int caption_width, int left, int client_width, int bounds_width);

// The controls Tab goes round, in the order of their TabOrder, ties in the
// order they were made; a control without one (−1) is no stop.
std::vector<TControl*> InTabOrder(const std::vector<TControl*>& controls);

}  // namespace platform
