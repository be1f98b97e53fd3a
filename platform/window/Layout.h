// Where controls go, the same on every window system. All in the form's
// control units (the program's pixels at 96 dots per inch; see Controls.h).
#pragma once

#include <functional>
#include <vector>

class TControl;

namespace platform {

// A label is as wide as its caption (and a pixel), but no wider than the
// form's client area reaches from its left edge, or than its bounds where
// they reach further.
int LabelWidth(int caption_width, int left, int client_width, int bounds_width);

// The controls Tab goes round, in the order of their TabOrder, ties in the
// order they were made; a control without one (−1) is no stop.
std::vector<TControl*> InTabOrder(const std::vector<TControl*>& controls);

// A caption wider than its room is condensed to the widest of 100, 98, 96 …
// 60 percent of its natural width at which it fits, and to 60 percent where
// none does: narrower still would not be read. One that fits, or a control
// without room, keeps its natural width. `width_at(percent)` is the
// caption's width condensed so, as the window system draws it.
inline constexpr int kNarrowestCaption = 60;
inline constexpr int kCaptionStep = 2;
int CaptionPercent(int room, const std::function<int(int percent)>& width_at);

// What a push button's frame and padding take from its caption's room, both
// sides together.
inline constexpr int kButtonCaptionMargin = 14;

}  // namespace platform
