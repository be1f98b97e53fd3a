// The Win32 window a box opens over (DialogOwner.h).
#include <windows.h>

#include "platform/win32/private/Internal.h"
#include "platform/window/Backend.h"
#include "platform/window/DialogOwner.h"

namespace platform {
namespace {

class Win32OwnerWindow : public OwnerWindow {
 public:
  explicit Win32OwnerWindow(HWND hwnd) : hwnd_(hwnd) {}
  bool Shown() const override { return IsWindow(hwnd_) && IsWindowVisible(hwnd_); }
  // Windows leaves another program's keyboard alone, as SetActiveWindow
  // does for a program behind it.
  void TakeKeyboard() override { SetActiveWindow(hwnd_); }
  HWND Handle() const { return hwnd_; }

 private:
  const HWND hwnd_;
};

}  // namespace

std::unique_ptr<OwnerWindow> ActiveWindow() {
  const HWND active = GetActiveWindow();
  if (!active) return nullptr;
  return std::make_unique<Win32OwnerWindow>(active);
}

std::unique_ptr<OwnerWindow> WindowOf(TForm& form) {
  return std::make_unique<Win32OwnerWindow>(Win32Window::Of(form).Handle());
}

HWND OwnerHandle(const DialogOwner& owner) {
  return owner.Window() ? static_cast<Win32OwnerWindow*>(owner.Window())->Handle() : nullptr;
}

}  // namespace platform
