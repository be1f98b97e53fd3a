// The form's part that is the same on every window system.
#include "platform/window/Form.h"

void TForm::DoCreate() {
  if (OnCreate) platform::Dispatch([this] { OnCreate(this); });
}

void TForm::Show() { ShowInFront(true); }

void TForm::ShowWithoutFocus() { ShowInFront(false); }

TColor TForm::GetColor() const { return color_; }

// Every backend paints the window in one piece, from a back buffer or in one
// blit; the setting is kept for the program to read.
bool TForm::GetDoubleBuffered() const { return double_buffered_; }
void TForm::SetDoubleBuffered(bool value) { double_buffered_ = value; }

TBorderIcons TForm::GetBorderIcons() const { return border_icons_; }
