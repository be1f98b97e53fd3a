// Where the keyboard goes on a form, the same on every window system. A form
// with controls is no stop of its own: its controls take the keys. Shown
// with the focus, or active again, it gives the keyboard back to the control
// that had it, while that is still one of its own and enabled, else to the
// first enabled control in the tab order (Layout.h). Where there is no such
// control (none at all, or all disabled), the form takes the keys itself.
#pragma once

#include <vector>

class TControl;
class TForm;

namespace platform {

// Whether the window system lets the keyboard stop at the form itself:
// only when it has no controls at all.
bool FormIsAStopOfItsOwn(TForm& form);
// The control to give the keyboard to, or null for the form itself.
TControl* KeyboardOnActivation(TForm& form, const TControl* had_it);

// The stops Tab goes round on a form: its enabled controls in the tab order.
std::vector<TControl*> TabStops(TForm& form);
// Tab's next stop in a round of `count` (Shift+Tab: `backwards`) from the
// stop `at`; from none (−1) the first, or backwards the last. −1 where the
// round has no stops.
int NextInRound(int count, int at, bool backwards);

}  // namespace platform
