// The form's part that is the same on every window system.
#include "platform/window/Form.h"

#include <utility>

#include "platform/window/Backend.h"
#include "platform/window/FormInput.h"

namespace {

// The name assistive technology gives the window: its caption, and what it
// shows where the program says so ("Ondrava – Variabler Wahrnehmungsraum");
// the part that shows it is named by what it shows, or else by the caption.
void NameForAssistiveTechnology(TForm& form) {
  const std::string caption = form.Caption;
  const std::string shown = form.AccessibleName;
  if (shown.empty()) {
    platform::NameWindow(form, caption, caption);
  } else {
    platform::NameWindow(form, caption + " \u2013 " + shown, shown);
  }
}

}  // namespace

void TForm::SetCaption(std::string value) {
  platform::SetWindowCaption(*this, value);
  NameForAssistiveTechnology(*this);
}

void TForm::SetAccessibleName(std::string value) {
  accessible_name_ = std::move(value);
  NameForAssistiveTechnology(*this);
}

void TForm::DoCreate() {
  if (OnCreate) platform::Dispatch([this] { OnCreate(this); });
}

void TForm::Show() { ShowAtItsSize(true); }

void TForm::ShowWithoutFocus() { ShowAtItsSize(false); }

// A form that appears is shown at its client size, placed as the window
// system placed it: a build that shows it reads that size itself, and the
// system's word of the same size, late, is no resize (FormInput).
void TForm::ShowAtItsSize(bool with_focus) {
  const bool appearing = !Visible;
  ShowInFront(with_focus);
  if (appearing && Visible) {
    platform::InputOf(*this).SizeShown(
        {platform::DevicePixels(ClientWidth), platform::DevicePixels(ClientHeight)});
  }
}

TColor TForm::GetColor() const { return color_; }

// Every backend paints the window in one piece, from a back buffer or in one
// blit; the setting is kept for the program to read.
bool TForm::GetDoubleBuffered() const { return double_buffered_; }
void TForm::SetDoubleBuffered(bool value) { double_buffered_ = value; }

TBorderIcons TForm::GetBorderIcons() const { return border_icons_; }
