// The user's input on the page, for the window tests in the browser: DOM
// events dispatched on the page's own elements, so that they go through the
// page's listeners as the browser's do. What the browser does itself with a
// trusted event and not with a dispatched one is done here as the browser
// does it: a button pressed by Space is clicked on its release, unless the
// page took the key. The probes read the page: where the focus is, the
// computed cursor, the canvas's pixels, the caption's laid-out width.
#include "platform/window/TestInput.h"

#include "platform/web/private/PageControl.h"
#include "platform/web/private/PageWindow.h"
#include "platform/window/Controls.h"
#include "platform/window/Form.h"

extern "C" {
void ondrava_test_key(int element_kind, int id, int virtual_key, int repeats, int alt);
void ondrava_test_character(int form, int character);
void ondrava_test_click_control(int control);
void ondrava_test_click_at(int form, int x, int y);
int ondrava_test_shown_pixel(int form, int x, int y);
double ondrava_test_ratio();
int ondrava_test_screen_width();
int ondrava_test_screen_height();
int ondrava_test_wait_cursor();
int ondrava_test_focused_control();
int ondrava_test_caption_buttons(int form);
int ondrava_test_next_in_tab_order(int control);
int ondrava_test_caption_width(int control);
int ondrava_test_label_of(int control);
}

namespace {

int FormId(const TForm& form) { return platform::PageWindow::Of(form).Id(); }
int ControlId(const TControl& control) { return platform::PageControlOf(control).Id(); }

constexpr int kOnTheForm = 0;
constexpr int kOnTheControl = 1;
constexpr int kTab = 0;

}  // namespace

namespace platform::test_input {

void Click(TButton& button) { ondrava_test_click_control(ControlId(button)); }

void TypeCharacter(TForm& form, char32_t character) {
  ondrava_test_character(FormId(form), static_cast<int>(character));
}

void HoldKeyOn(TControl& control, std::uint16_t virtual_key, int repeats) {
  ondrava_test_key(kOnTheControl, ControlId(control), virtual_key, repeats, 0);
}

void PressTab(TForm& form) { ondrava_test_key(kOnTheForm, FormId(form), kTab, 0, 0); }

void PressKey(TForm& form, std::uint16_t virtual_key) {
  ondrava_test_key(kOnTheForm, FormId(form), virtual_key, 0, 0);
}

void PressKeyWithAlt(TForm& form, std::uint16_t virtual_key) {
  ondrava_test_key(kOnTheForm, FormId(form), virtual_key, 0, 1);
}

void ClickAt(TForm& form, int x, int y) { ondrava_test_click_at(FormId(form), x, y); }

// The page takes a second press soon after the first, close by, for a double click.
void DoubleClickAt(TForm& form, int x, int y) {
  ClickAt(form, x, y);
  ClickAt(form, x, y);
}

void PaintNow(TForm& form) { PageWindow::Of(form).Paint(); }

std::uint32_t ShownPixel(TForm& form, int x, int y) {
  PaintNow(form);
  return static_cast<std::uint32_t>(ondrava_test_shown_pixel(FormId(form), x, y));
}

double DevicePixelsPerControlUnit(const TForm&) { return ondrava_test_ratio(); }

// The page's screen is its viewport, which a box in full screen fills.
ScreenSize ScreenOf(const TForm&) {
  return {ondrava_test_screen_width(), ondrava_test_screen_height()};
}

bool WaitCursorShown() { return ondrava_test_wait_cursor() != 0; }

const TControl* KeyboardControl(TForm& form) {
  return ControlWithId(form, ondrava_test_focused_control());
}

int CaptionButtonStops(const TForm& form) { return ondrava_test_caption_buttons(FormId(form)); }

const TControl* NextInTabOrder(const TControl& control) {
  return ControlWithId(control.ParentForm(), ondrava_test_next_in_tab_order(ControlId(control)));
}

const TControl* LabelOf(const TControl& control) {
  return ControlWithId(control.ParentForm(), ondrava_test_label_of(ControlId(control)));
}

int CaptionWidth(const TControl& control) { return ondrava_test_caption_width(ControlId(control)); }

}  // namespace platform::test_input
