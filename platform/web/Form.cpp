// A TForm as a box on the page: bounds in CSS pixels (the page's desktop
// units), the client area's size in device pixels.
#include "platform/window/Form.h"

#include "platform/pure/Color.h"
#include "platform/web/private/Page.h"
#include "platform/web/private/PageWindow.h"
#include "platform/window/Backend.h"
#include "platform/window/Controls.h"

namespace platform {

// The caller owns the window. Its constructor makes the page's box and enters its id for the
// page's events; its destructor takes the id out before the box is destroyed.
std::unique_ptr<NativeWindow> MakeNativeWindow(TForm& form) {
  return std::make_unique<PageWindow>(form);
}

// The control's id is 0 both when the form is shown without focus and when KeyboardControl finds
// no control to take the keyboard.
void PageWindow::Show(bool with_focus) {
  ondrava_form_show(id_, with_focus ? 1 : 0, with_focus ? KeyboardControl() : 0);
}

// The page is told to hide the box before the input rules hear of it, so whatever they do in
// answer comes after that.
void PageWindow::Hide() {
  ondrava_form_hide(id_);
  input_.Hidden();
}

bool PageWindow::Visible() const { return ondrava_form_visible(id_) != 0; }

// This only asks: the painting comes later, when the page calls ondrava_web_paint and Paint runs.
// The request reports no failure, so the answer is always true.
bool PageWindow::PostRepaint() {
  ondrava_form_request_paint(id_);
  return true;
}

void PageWindow::CanvasMade(TFormCanvas& canvas) {
  // The lambda holds this window's pointer, so the canvas must not call it once the window is
  // gone. The frames go to the same presenter that Paint shows them through.
  canvas.SetPreparer([this](TFormCanvas::Frames frames) { presenter_.Prepare(std::move(frames)); });
}

void PageWindow::LeaveFullScreenUnseen() { ondrava_form_set_full_screen(id_, 0); }

// Read in device pixels, set in CSS pixels (Form.h).
DevicePixels PageWindow::ClientWidth() const { return PageClientDeviceWidth(id_); }
DevicePixels PageWindow::ClientHeight() const { return PageClientDeviceHeight(id_); }
// The number is not scaled: with two device pixels to a CSS pixel, setting 300 makes a client area
// of about 600 device pixels.
void PageWindow::SetClientWidth(int value) {
  SetPageFormCss(id_, PageFormValue::clientWidth, LogicalPixels(value));
}
void PageWindow::SetClientHeight(int value) {
  SetPageFormCss(id_, PageFormValue::clientHeight, LogicalPixels(value));
}

// The client area in CSS pixels, the controls' units.
LogicalPixels PageWindow::ClientWidthForControls() const {
  // The same page value that SetClientWidth writes, so the two agree in unit, unlike ClientWidth.
  return PageFormCss(id_, PageFormValue::clientWidth);
}

// The frame's bounds in CSS pixels.
LogicalPixels PageWindow::Left() const { return PageFormCss(id_, PageFormValue::left); }
LogicalPixels PageWindow::Top() const { return PageFormCss(id_, PageFormValue::top); }
LogicalPixels PageWindow::Width() const { return PageFormCss(id_, PageFormValue::width); }
LogicalPixels PageWindow::Height() const { return PageFormCss(id_, PageFormValue::height); }
void PageWindow::SetLeft(LogicalPixels value) { SetPageFormCss(id_, PageFormValue::left, value); }
void PageWindow::SetTop(LogicalPixels value) { SetPageFormCss(id_, PageFormValue::top, value); }
void PageWindow::SetWidth(LogicalPixels value) { SetPageFormCss(id_, PageFormValue::width, value); }
void PageWindow::SetHeight(LogicalPixels value) {
  SetPageFormCss(id_, PageFormValue::height, value);
}

void PageWindow::ShowColor(TColor color) { ondrava_form_set_color(id_, Rgb(color)); }

void PageWindow::SetCaption(const std::string& caption) {
  ondrava_form_set_caption(id_, caption.c_str());
}

void PageWindow::Name(const std::string& name, const std::string& shown) {
  ondrava_form_set_accessible_name(id_, name.c_str(), shown.c_str());
}

TWindowState PageWindow::WindowState() const {
  // Every state of the box but filling reads as wsNormal; wsMinimized is never reported.
  return ondrava_form_state(id_) == PageFormState::filling ? wsMaximized : wsNormal;
}
void PageWindow::SetWindowState(TWindowState value) {
  // The box has no minimized state. Without this return, the line below would turn a maximized
  // form back to normal.
  if (value == wsMinimized) return;
  ondrava_form_set_state(id_,
                         value == wsMaximized ? PageFormState::filling : PageFormState::normal);
}

bool PageWindow::FullScreen() const { return ondrava_form_full_screen(id_) != 0; }
void PageWindow::SetFullScreen(bool value) { ondrava_form_set_full_screen(id_, value ? 1 : 0); }

void PageWindow::ShowBorderIcons(TBorderIcons icons) {
  ondrava_form_set_border_icons(id_, icons.Contains(biMaximize) ? 1 : 0,
                                icons.Contains(biMinimize) ? 1 : 0);
}

}  // namespace platform
