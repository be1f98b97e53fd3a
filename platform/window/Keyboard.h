// Where the keyboard goes on a form, the same on every window system. A form
// with controls is no stop of its own: its controls take the keys. Shown
// with the focus, or active again, it gives the keyboard back to the control
// that had it, while that is still one of its own and enabled, else to the
// first enabled control in the tab order (Layout.h). Where there is no such
// control (none at all, or all disabled), the form takes the keys itself.
#pragma once

class TControl;
class TForm;

namespace platform {

// Whether the window system lets the keyboard stop at the form itself:
// only when it has no controls at all.
bool FormIsAStopOfItsOwn(TForm& form);
// The control to give the keyboard to, or null for the form itself.
TControl* KeyboardOnActivation(TForm& form, const TControl* had_it);

}  // namespace platform
