// A TForm as a box on the page: bounds in CSS pixels (the page's desktop
// units), the client area's size in device pixels.
#include "platform/window/Form.h"

#include "platform/pure/Color.h"
#include "platform/web/private/FormWindow.h"
#include "platform/web/private/Page.h"
#include "platform/window/Backend.h"
#include "platform/window/Controls.h"

TForm::TForm()
    : window_(std::make_unique<platform::FormWindow>(*this)),
      Font(std::make_unique<TFont>()),
      Canvas(std::make_unique<TFormCanvas>([this] {
        ondrava_form_request_paint(window_->Id());
        return true;
      })) {
  Canvas->SetPreparer(
      [this](TFormCanvas::Frames frames) { window_->Presenter().Prepare(std::move(frames)); });
  SetBorderIcons(border_icons_);
  SetColor(color_);
}

TForm::~TForm() = default;

void TForm::ShowInFront(bool with_focus) {
  ondrava_form_show(window_->Id(), with_focus ? 1 : 0, with_focus ? window_->KeyboardControl() : 0);
}

void TForm::Close() { window_->Close(); }

namespace platform {

void LeaveFullScreenUnseen(TForm& form) {
  ondrava_form_set_full_screen(FormWindow::Of(form).Id(), 0);
}

}  // namespace platform

bool TForm::GetVisible() const { return ondrava_form_visible(window_->Id()) != 0; }
void TForm::SetVisible(bool value) {
  if (value) {
    Show();
  } else {
    ondrava_form_hide(window_->Id());
    window_->Input().Hidden();
  }
}

namespace {

int Css(int form, int what) { return platform::PageFormCss(form, what).Count(); }
void SetCss(int form, int what, int value) {
  platform::SetPageFormCss(form, what, platform::LogicalPixels(value));
}

}  // namespace

// Read in device pixels, set in CSS pixels (Form.h).
int TForm::GetClientWidth() const { return platform::PageClientDeviceWidth(window_->Id()).Count(); }
void TForm::SetClientWidth(int value) {
  SetCss(window_->Id(), platform::PageFormValue::clientWidth, value);
}
int TForm::GetClientHeight() const {
  return platform::PageClientDeviceHeight(window_->Id()).Count();
}
void TForm::SetClientHeight(int value) {
  SetCss(window_->Id(), platform::PageFormValue::clientHeight, value);
}
// The frame's bounds in CSS pixels.
int TForm::GetLeft() const { return Css(window_->Id(), platform::PageFormValue::left); }
void TForm::SetLeft(int value) { SetCss(window_->Id(), platform::PageFormValue::left, value); }
int TForm::GetTop() const { return Css(window_->Id(), platform::PageFormValue::top); }
void TForm::SetTop(int value) { SetCss(window_->Id(), platform::PageFormValue::top, value); }
int TForm::GetWidth() const { return Css(window_->Id(), platform::PageFormValue::width); }
void TForm::SetWidth(int value) { SetCss(window_->Id(), platform::PageFormValue::width, value); }
int TForm::GetHeight() const { return Css(window_->Id(), platform::PageFormValue::height); }
void TForm::SetHeight(int value) { SetCss(window_->Id(), platform::PageFormValue::height, value); }

void TForm::SetColor(TColor value) {
  color_ = value;
  ondrava_form_set_color(window_->Id(), platform::ColorToPixel(value) & 0xFFFFFFu);
}

std::string TForm::GetCaption() const { return window_->caption; }
namespace platform {

void SetWindowCaption(TForm& form, const std::string& caption) {
  FormWindow& window = FormWindow::Of(form);
  window.caption = caption;
  ondrava_form_set_caption(window.Id(), caption.c_str());
}

void NameWindow(TForm& form, const std::string& name, const std::string& shown) {
  ondrava_form_set_accessible_name(FormWindow::Of(form).Id(), name.c_str(), shown.c_str());
}

}  // namespace platform

TWindowState TForm::GetWindowState() const {
  return ondrava_form_state(window_->Id()) == platform::PageFormState::filling ? wsMaximized
                                                                               : wsNormal;
}
// A page's boxes cannot be minimised: that state leaves the box as it is.
void TForm::SetWindowState(TWindowState value) {
  if (value == wsMinimized) return;
  ondrava_form_set_state(window_->Id(), value == wsMaximized ? platform::PageFormState::filling
                                                             : platform::PageFormState::normal);
}

bool TForm::GetFullScreen() const { return ondrava_form_full_screen(window_->Id()) != 0; }
void TForm::SetFullScreen(bool value) {
  ondrava_form_set_full_screen(window_->Id(), value ? 1 : 0);
}

void TForm::SetBorderIcons(TBorderIcons value) {
  border_icons_ = value;
  ondrava_form_set_border_icons(window_->Id(), value.Contains(biMaximize) ? 1 : 0,
                                value.Contains(biMinimize) ? 1 : 0);
}
