#include "platform/window/Application.h"

#include <windows.h>

#include <commctrl.h>

#include "platform/pure/Title.h"
#include "platform/pure/win32/Text.h"
#include "platform/win32/private/Internal.h"
#include "platform/window/Backend.h"
#include "platform/window/Dialogs.h"

namespace {

void RegisterFormClass() {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  // Double clicks arrive as such; the window repaints itself on every resize;
  // it keeps its device context, which a graphics card's context is made on.
  window_class.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  window_class.lpfnWndProc = platform::Win32Window::Procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  window_class.lpszClassName = platform::kFormClass;
  RegisterClassExW(&window_class);
}

// The form that the message is for, where that form has controls: the
// dialog manager then moves the focus on Tab and presses buttons on Space.
HWND PanelOf(HWND hwnd) {
  const HWND top = GetAncestor(hwnd, GA_ROOT);
  // Only the program's own forms: a message box's window keeps other things there.
  const auto procedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(top, GWLP_WNDPROC));
  if (!top || procedure != platform::Win32Window::Procedure) return nullptr;
  const auto* window =
      reinterpret_cast<platform::Win32Window*>(GetWindowLongPtrW(top, GWLP_USERDATA));
  if (!window || window->Form().Controls().empty()) return nullptr;
  return top;
}

// Messages go through the dialog manager of the form they are for, where
// that form has controls; everything else is translated and dispatched.
void Deliver(MSG& message) {
  const HWND panel = PanelOf(message.hwnd);
  if (panel && IsDialogMessageW(panel, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

struct Connection {};

}  // namespace

void TApplication::Initialize() {
  if (connection_) return;
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterFormClass();
  platform::SetSystemColorResolver([](TColor color) {
    const DWORD bgr = GetSysColor(static_cast<int>(color & 0xFF));
    return static_cast<std::uint32_t>(GetRValue(bgr)) << 16 |
           static_cast<std::uint32_t>(GetGValue(bgr)) << 8 | GetBValue(bgr);
  });
  connection_ = std::make_shared<Connection>();
}

namespace platform {

void RunMessageLoop() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Deliver(message);
}

void QuitMessageLoop() { PostQuitMessage(0); }

bool MessageLoopOutlivesMain() { return false; }

}  // namespace platform

void TApplication::ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Left for the message loop to end on.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    Deliver(message);
  }
}

std::string TApplication::Title() const {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator != std::wstring::npos) path.erase(0, separator + 1);
  return platform::ApplicationTitleFromPath(platform::Utf8(path));
}
