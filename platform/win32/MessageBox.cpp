// Windows' own message box, over the window the user works in.
#include <windows.h>

#include "platform/pure/win32/Text.h"
#include "platform/win32/private/Internal.h"
#include "platform/window/Application.h"
#include "platform/window/Backend.h"

namespace platform {

// Finds the window a box is modal to: the calling thread's active window, else the main form's,
// else null, which leaves the box without an owner.
HWND DialogOwner() {
  const HWND active = GetActiveWindow();
  if (active) return active;
  return Application && Application->MainForm()
             ? FormAccess::Window(*Application->MainForm()).Handle()
             : nullptr;
}

void ShowSystemMessageBox(TMessageKind kind, const std::string& caption, const std::string& text) {
  // Any kind but Error gets no icon, only the text and OK.
  const UINT icon = kind == TMessageKind::Error ? MB_ICONERROR : 0;
  MessageBoxW(DialogOwner(), Wide(text).c_str(), Wide(caption).c_str(), MB_OK | icon);
}

}  // namespace platform
