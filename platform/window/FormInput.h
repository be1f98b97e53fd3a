// The rules of a form's own input, the same on every window system. A
// backend turns its system's mouse, key, close and size events into calls of
// these, and does what the answers ask:
// - a click is the release, over the client area, of a left-button press
//   that began in it; the release that ends a double click is none;
// - a function key goes to OnKeyDown (not its repeats), a key that types a
//   character to OnKeyPress; a key the handler does not take (by setting it
//   to 0) goes on to the window system, so that Alt+F4 and F10 do there what
//   they always do;
// - a close asks OnCloseQuery first; closing the main form ends the program;
// - a hidden window comes back showing its background, not the frame it
//   showed when it hid, and out of full screen: it leaves full screen as it
//   hides, unseen, to the place, size and state it had before;
// - a resize is reported when the client area's size changed from the one
//   last reported or shown, not for every event the system sends, and not
//   while the window is hidden: it is shown at its size.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/pure/Units.h"

class TForm;

namespace platform {

class FormInput {
 public:
  explicit FormInput(TForm& form) : form_(form) {}
  FormInput(const FormInput&) = delete;
  FormInput& operator=(const FormInput&) = delete;

  void LeftButtonDown() { click_armed_ = true; }
  void LeftButtonUp(bool over_client_area);
  void LeftButtonDoubleClick();

  // Whether the program took the key; one not taken goes on to the window system.
  bool KeyDown(std::uint16_t virtual_key, bool repeated);
  void CharacterTyped(char32_t character);

  // A close: OnCloseQuery first; where it allows the close, `hide` hides
  // the window (or lets the window system hide it as the close ends), and
  // then closing the main form ends the message loop.
  void Close(const std::function<void()>& hide);
  // The window hid, by the program's hand or by a close.
  void Hidden();

  // The client area's size.
  void Resized(DeviceSize client);
  // The size a form is shown at: a build that shows it reads that itself.
  void SizeShown(DeviceSize client);

 private:
  TForm& form_;
  bool click_armed_ = false;
  std::optional<DeviceSize> reported_;
};

}  // namespace platform
