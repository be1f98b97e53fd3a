// The progress box of long work: a small window of its own over the window the
// user works in, with the work's name and line, a progress bar and
// "Abbrechen" (Esc and the close box too). While it is open every other
// window of the program is disabled, as a modal dialog's owner is; Show lets
// the messages run.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "platform/pure/win32/Text.h"
#include "platform/win32/private/Internal.h"
#include "platform/window/Application.h"
#include "platform/window/Backend.h"
#include "platform/window/DialogOwner.h"

namespace platform {
namespace {

constexpr int kWidth = 340, kHeight = 150;

LRESULT CALLBACK ProgressProcedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  if ((message == WM_COMMAND && LOWORD(w) == IDCANCEL) || message == WM_CLOSE) {
    if (auto* cancelled = reinterpret_cast<bool*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
      *cancelled = true;
    return 0;
  }
  return DefWindowProcW(hwnd, message, w, l);
}

void RegisterProgressClass() {
  static const bool registered = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = ProgressProcedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kProgressClass;
    return RegisterClassExW(&window_class) != 0;
  }();
  (void)registered;
}

BOOL CALLBACK DisableWindow(HWND hwnd, LPARAM disabled) {
  if (IsWindowVisible(hwnd) && IsWindowEnabled(hwnd)) {
    EnableWindow(hwnd, FALSE);
    reinterpret_cast<std::vector<HWND>*>(disabled)->push_back(hwnd);
  }
  return TRUE;
}

class Win32ProgressBox : public ProgressBox {
 public:
  Win32ProgressBox(const std::string& name, int parts)
      : name_(name), owner_hwnd_(OwnerHandle(owner_)) {
    RegisterProgressClass();
    EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&disabled_));
    RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner_hwnd_) GetWindowRect(owner_hwnd_, &over);
    const std::wstring title = Wide(Application ? Application->Title() : std::string());
    box_ = CreateWindowExW(
        WS_EX_DLGMODALFRAME, kProgressClass, title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
        (over.left + over.right - kWidth) / 2, (over.top + over.bottom - kHeight) / 2, kWidth,
        kHeight, owner_hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(box_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&cancelled_));
    label_ = Child(L"STATIC", Wide(name).c_str(), SS_LEFT | SS_NOPREFIX, 12, 10, 300, 34, 0);
    bar_ = Child(PROGRESS_CLASSW, L"", 0, 12, 50, 300, 18, 0);
    SendMessageW(bar_, PBM_SETRANGE32, 0, parts);
    const HWND cancel =
        Child(L"BUTTON", L"Abbrechen", WS_TABSTOP | BS_DEFPUSHBUTTON, 212, 80, 100, 25, IDCANCEL);
    ShowWindow(box_, SW_SHOW);
    SetFocus(cancel);
  }
  Win32ProgressBox(const Win32ProgressBox&) = delete;
  Win32ProgressBox& operator=(const Win32ProgressBox&) = delete;

  // The windows take input again before the box goes, as after a modal
  // dialog; the window it was opened over gets the keyboard back after it
  // (DialogOwner).
  ~Win32ProgressBox() override {
    for (const HWND hwnd : disabled_) EnableWindow(hwnd, TRUE);
    DestroyWindow(box_);
  }

  bool Show(int done, const std::string& text) override {
    SetWindowTextW(label_, Wide(name_ + "\n" + text).c_str());
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(done), 0);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // For the message loop that ends the program, once the work is done.
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      if (IsDialogMessageW(box_, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    return cancelled_;
  }

 private:
  HWND Child(const wchar_t* window_class, const wchar_t* text, DWORD style, int x, int y, int width,
             int height, int id) {
    const HWND child = CreateWindowExW(
        0, window_class, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, box_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    return child;
  }

  const DialogOwner owner_;  // outlives the box
  const std::string name_;
  std::vector<HWND> disabled_;
  const HWND owner_hwnd_;
  HWND box_ = nullptr;
  HWND label_ = nullptr;
  HWND bar_ = nullptr;
  bool cancelled_ = false;
};

}  // namespace

std::unique_ptr<ProgressBox> OpenProgressBox(const std::string& name, int parts) {
  return std::make_unique<Win32ProgressBox>(name, parts);
}

}  // namespace platform
