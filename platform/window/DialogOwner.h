// The window a box or dialog opens over, the same on every window system:
// the program's window the user works in (a form, or a box under this one),
// or the main form while none is active (between two boxes). When the box
// has closed, that window gets the keyboard back, if it is still shown and
// none of the program's windows has it (one the box's closing activated
// keeps it): without a window manager it would go nowhere.
#pragma once

#include <memory>

namespace platform {

// A backend's handle on one of the program's windows; it knows when the
// window is gone.
class OwnerWindow {
 public:
  virtual ~OwnerWindow() = default;
  virtual bool Shown() const = 0;
  // Gives the window the keyboard, unless another program (on the page:
  // another part of the page) has it.
  virtual void TakeKeyboard() = 0;
};

// Lives as long as the box: made before it opens, gone after it closed.
class DialogOwner {
 public:
  DialogOwner();
  DialogOwner(const DialogOwner&) = delete;
  DialogOwner& operator=(const DialogOwner&) = delete;
  ~DialogOwner();
  // The window to open the box over, or null while the program shows none.
  OwnerWindow* Window() const { return window_.get(); }

 private:
  std::unique_ptr<OwnerWindow> window_;
};

}  // namespace platform
