// The form's part that is the same on every window system.
#include "platform/window/Form.h"

#include <utility>

#include "platform/window/Backend.h"
#include "platform/window/FormInput.h"
#include "platform/window/NativeWindow.h"

namespace {

// The name assistive technology gives the window: its caption, and what it
// shows where the program says so ("Ondrava – Variabler Wahrnehmungsraum");
// the part that shows it is named by what it shows, or else by the caption.
void NameForAssistiveTechnology(TForm& form) {
  const std::string caption = form.Caption;
  const std::string shown = form.AccessibleName;
  if (shown.empty()) {
    form.Native().Name(caption, caption);
  } else {
    form.Native().Name(caption + " \u2013 " + shown, shown);
  }
}

}  // namespace

TForm::TForm()
    : window_(platform::MakeNativeWindow(*this)),
      Font(std::make_unique<TFont>()),
      Canvas(std::make_unique<TFormCanvas>([this] { return window_->PostRepaint(); })) {
  window_->CanvasMade(*Canvas);
  window_->ShowBorderIcons(border_icons_);
  window_->ShowColor(color_);
}

TForm::~TForm() { window_->Going(); }

platform::FormInput& platform::InputOf(TForm& form) { return form.Native().Input(); }

void TForm::Close() { window_->Close(); }

std::string TForm::GetCaption() const { return caption_; }
void TForm::SetCaption(std::string value) {
  caption_ = std::move(value);
  window_->SetCaption(caption_);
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

bool TForm::GetVisible() const { return window_->Visible(); }
void TForm::SetVisible(bool value) {
  if (value) {
    Show();
  } else {
    window_->Hide();
  }
}

// A form that appears is shown at its client size, placed as the window
// system placed it: a build that shows it reads that size itself, and the
// system's word of the same size, late, is no resize (FormInput).
void TForm::ShowAtItsSize(bool with_focus) {
  const bool appearing = !Visible;
  window_->Show(with_focus);
  if (appearing && Visible) {
    platform::InputOf(*this).SizeShown(
        {platform::DevicePixels(ClientWidth), platform::DevicePixels(ClientHeight)});
  }
}

int TForm::GetClientWidth() const { return window_->ClientWidth().Count(); }
void TForm::SetClientWidth(int value) { window_->SetClientWidth(value); }
int TForm::GetClientHeight() const { return window_->ClientHeight().Count(); }
void TForm::SetClientHeight(int value) { window_->SetClientHeight(value); }
using platform::LogicalPixels;
int TForm::GetLeft() const { return window_->Left().Count(); }
void TForm::SetLeft(int value) { window_->SetLeft(LogicalPixels(value)); }
int TForm::GetTop() const { return window_->Top().Count(); }
void TForm::SetTop(int value) { window_->SetTop(LogicalPixels(value)); }
int TForm::GetWidth() const { return window_->Width().Count(); }
void TForm::SetWidth(int value) { window_->SetWidth(LogicalPixels(value)); }
int TForm::GetHeight() const { return window_->Height().Count(); }
void TForm::SetHeight(int value) { window_->SetHeight(LogicalPixels(value)); }

TWindowState TForm::GetWindowState() const { return window_->WindowState(); }
void TForm::SetWindowState(TWindowState value) { window_->SetWindowState(value); }
bool TForm::GetFullScreen() const { return window_->FullScreen(); }
void TForm::SetFullScreen(bool value) { window_->SetFullScreen(value); }

TColor TForm::GetColor() const { return color_; }
void TForm::SetColor(TColor value) {
  color_ = value;
  window_->ShowColor(value);
}

// Every backend paints the window in one piece, from a back buffer or in one
// blit; the setting is kept for the program to read.
bool TForm::GetDoubleBuffered() const { return double_buffered_; }
void TForm::SetDoubleBuffered(bool value) { double_buffered_ = value; }

TBorderIcons TForm::GetBorderIcons() const { return border_icons_; }
void TForm::SetBorderIcons(TBorderIcons value) {
  border_icons_ = value;
  window_->ShowBorderIcons(value);
}
