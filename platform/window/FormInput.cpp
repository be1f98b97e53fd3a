/*
 * Turns a window's mouse, key, close and size events into calls of the form's handlers, run
 * through Dispatch and skipped where none is set. Two things are kept between events: whether a
 * click is armed, and the size last recorded. A release spends the first; Resized compares with
 * the second.
 */
#include "platform/window/FormInput.h"

#include "platform/window/Application.h"
#include "platform/window/Backend.h"
#include "platform/window/Form.h"
#include "platform/window/NativeWindow.h"

namespace platform {
namespace {

bool IsFunctionKey(std::uint16_t virtual_key) {
  return virtual_key >= vkF1 && virtual_key <= vkF24;
}

}  // namespace

void FormInput::LeftButtonUp(bool over_client_area) {
  const bool click = click_armed_ && over_client_area;
  click_armed_ = false;
  if (click && form_.OnClick) Dispatch([this] { form_.OnClick(&form_); });
}

void FormInput::LeftButtonDoubleClick() {
  // The second press may have armed a click again; disarmed here, its release reports none.
  click_armed_ = false;
  if (form_.OnDblClick) Dispatch([this] { form_.OnDblClick(&form_); });
}

bool FormInput::KeyDown(std::uint16_t virtual_key, bool repeated) {
  if (!IsFunctionKey(virtual_key) || repeated || !form_.OnKeyDown) return false;
  std::uint16_t key = virtual_key;
  // The handler gets the local `key` by reference, so Dispatch has to have run it before the
  // comparison with 0 below.
  Dispatch([this, &key] { form_.OnKeyDown(&form_, key); });
  return key == 0;
}

void FormInput::CharacterTyped(char32_t character) {
  if (!form_.OnKeyPress) return;
  char32_t key = character;
  Dispatch([this, &key] { form_.OnKeyPress(&form_, key); });
}

void FormInput::Close(const std::function<void()>& hide) {
  bool can_close = true;
  if (form_.OnCloseQuery) Dispatch([this, &can_close] { form_.OnCloseQuery(&form_, can_close); });
  if (!can_close) return;
  hide();
  if (Application && Application->MainForm() == &form_) Application->Terminate();
}

void FormInput::Hidden() {
  form_.Canvas->Clear();
  form_.Native().LeaveFullScreenUnseen();
}

// A hidden window's size is no resize: nothing is rebuilt for a window
// nobody sees, and the one that shows it reads the size (SizeShown).
void FormInput::Resized(DeviceSize client) {
  if (reported_ == client || !form_.Visible) return;
  // Recorded before OnResize runs, so a nested report of the same size ends at the check above.
  SizeShown(client);
  if (form_.OnResize) Dispatch([this] { form_.OnResize(&form_); });
}

void FormInput::SizeShown(DeviceSize client) { reported_ = client; }

}  // namespace platform
