// What tests do in the user's place, through the backend's own input, so that
// the same behaviour tests run on every backend: on Win32 the messages are
// posted and go through the message loop, as Windows delivers them. Not part
// of the program: only tests link it.
#pragma once

#include <cstdint>

class TButton;
class TControl;
class TForm;

namespace platform::test_input {

// A click on the button, as the window system reports one.
void Click(TButton& button);
// A key that types `character` pressed and released in the window.
void TypeCharacter(TForm& form, char32_t character);
// Return or Space pressed on the control, which has the focus first, held
// for `repeats` of the keyboard's repeats, and released.
void HoldKeyOn(TControl& control, std::uint16_t virtual_key, int repeats);
// Tab pressed and released where the form has the keyboard.
void PressTab(TForm& form);
// A key that types nothing (F11, Shift), by its virtual-key code (Events.h).
void PressKey(TForm& form, std::uint16_t virtual_key);
// The same key pressed with Alt held (Alt+F4).
void PressKeyWithAlt(TForm& form, std::uint16_t virtual_key);
// A left-button click at (x, y) of the client area; a double click is the
// press and release of a click, then the second press and its release.
void ClickAt(TForm& form, int x, int y);
void DoubleClickAt(TForm& form, int x, int y);
// Paints the window now, from whatever its canvas holds.
void PaintNow(TForm& form);
// The colour (0xRRGGBB) of the client area's device pixel (x, y) as the
// window paints it now.
std::uint32_t ShownPixel(TForm& form, int x, int y);
// How many device pixels one control unit is on the form.
double DevicePixelsPerControlUnit(const TForm& form);

struct ScreenSize {
  int width, height;  // device pixels
};
// The screen the window is on.
ScreenSize ScreenOf(const TForm& form);

// Whether the wait cursor is on show.
bool WaitCursorShown();

// The form's control that has the keyboard, once the window system's
// pending events are handled; null while none of them has it.
const TControl* KeyboardControl(TForm& form);
// How many stops of the window's own Tab's round has after the controls:
// the page's caption buttons; none on a desktop, whose title bar Tab skips.
int CaptionButtonStops(const TForm& form);
// The control that Tab moves the focus to from `control`, or null.
const TControl* NextInTabOrder(const TControl& control);
// The label that names the control for assistive technology, or null.
const TControl* LabelOf(const TControl& control);
// The width in control units that the control's caption takes in the font it is drawn with.
int CaptionWidth(const TControl& control);

}  // namespace platform::test_input
