// Windows' own message box, over the window the user works in.
#include <windows.h>

#include "platform/pure/win32/Text.h"
#include "platform/win32/private/Internal.h"
#include "platform/window/Backend.h"
#include "platform/window/DialogOwner.h"

namespace platform {

void ShowSystemMessageBox(TMessageKind kind, const std::string& caption, const std::string& text) {
  const UINT icon = kind == TMessageKind::Error ? MB_ICONERROR : 0;
  const DialogOwner owner;
  MessageBoxW(OwnerHandle(owner), Wide(text).c_str(), Wide(caption).c_str(), MB_OK | icon);
}

}  // namespace platform
