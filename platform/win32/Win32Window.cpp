// The Win32 window behind a form: its making, its window procedure and the
// input it hands on; where it goes (FormPlacement.cpp), how it is painted
// (FormPaint.cpp) and its scale (FormScale.cpp) stand beside it.
#include "platform/win32/private/Win32Window.h"

#include <windows.h>

#include <windowsx.h>

#include "platform/pure/Exceptions.h"
#include "platform/win32/private/Dpi.h"
#include "platform/win32/private/Internal.h"
#include "platform/window/Backend.h"
#include "platform/window/Events.h"
#include "platform/window/Keyboard.h"

namespace platform {

// The window procedure reaches this object only once it is complete: the
// messages of the window's creation go to the default procedure.
Win32Window::Win32Window(TForm& form) : form_(form), input_(form) {
  // The form sets its border icons after this; ApplyStyle follows then.
  hwnd_ = CreateWindowExW(0, kFormClass, L"", FormStyle(TBorderIcons() << biSystemMenu),
                          CW_USEDEFAULT, CW_USEDEFAULT, 200, 200, nullptr, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw EOutOfResources("Das Fenster lässt sich nicht anlegen.");
  dpi_ = WindowDpi(hwnd_);
  card_ = std::make_unique<Win32GraphicsCard>(
      hwnd_, [this](const TFormCanvas::Surface& surface) { PaintInSoftware(surface); });
  presenter_ = std::make_unique<GpuPresenter>(*card_, Win32GraphicsCard::Forced());
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Window::~Win32Window() {
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  // The graphics card's context goes while its window is there.
  presenter_.reset();
  card_.reset();
  DestroyWindow(hwnd_);
  if (font_) DeleteObject(font_);
  if (background_) DeleteObject(background_);
}

void Win32Window::CanvasMade(TFormCanvas& canvas) {
  canvas.SetPreparer(
      [this](TFormCanvas::Frames frames) { presenter_->Prepare(std::move(frames)); });
}

bool Win32Window::PostRepaint() { return PostMessageW(hwnd_, kRepaintMessage, 0, 0) != 0; }

TControl* Win32Window::ControlOf(HWND child) const {
  for (TControl* control : form_.Controls()) {
    if (Win32ControlOf(*control).Handle() == child) return control;
  }
  return nullptr;
}

LRESULT CALLBACK Win32Window::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window) return DefWindowProcW(hwnd, message, wparam, lparam);
  return window->Handle(message, wparam, lparam);
}

void Win32Window::Closing() {
  input_.Close([this] { Hide(); });
}

// Alt and F10 come as WM_SYSKEYDOWN: a key the program does not take goes
// on to the default procedure, which makes Alt+F4 a close and F10 the menu.
bool Win32Window::KeyDown(WPARAM wparam, LPARAM lparam) {
  const bool repeated = (lparam & (1 << 30)) != 0;
  return input_.KeyDown(static_cast<std::uint16_t>(wparam), repeated);
}

void Win32Window::Command(WPARAM wparam, LPARAM lparam) {
  TControl* control = ControlOf(reinterpret_cast<HWND>(lparam));
  if (control) Win32ControlOf(*control).Command(HIWORD(wparam));
}

LRESULT Win32Window::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted with the rest
    case kRepaintMessage:
      form_.Canvas->RepaintDelivered();
      InvalidateRect(hwnd_, nullptr, FALSE);
      return 0;
    case WM_SIZE:
      if (wparam != SIZE_MINIMIZED) Resized();
      return 0;
    case WM_GETMINMAXINFO:
      LimitTracking(*reinterpret_cast<MINMAXINFO*>(lparam));
      return 0;
    case kRefusalBeginsMessage:
      if (refusing_activation_) {
        SetTimer(hwnd_, kNoActivationTimer, kNoActivationMilliseconds, nullptr);
      }
      return 0;
    case WM_TIMER:
      if (wparam == kNoActivationTimer) RefuseActivation(false);
      return 0;
    case WM_MOUSEACTIVATE:
      if (refusing_activation_ && LOWORD(lparam) == HTMENU) {
        RefuseActivation(false);
        return MA_NOACTIVATE;
      }
      RefuseActivation(false);
      break;
    case WM_LBUTTONDOWN:
      input_.LeftButtonDown();
      SetCapture(hwnd_);
      return 0;
    case WM_LBUTTONUP: {
      ReleaseCapture();
      RECT client;
      GetClientRect(hwnd_, &client);
      const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      input_.LeftButtonUp(PtInRect(&client, at) != FALSE);
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      input_.LeftButtonDoubleClick();
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (KeyDown(wparam, lparam)) return 0;
      break;
    case WM_CHAR:
      input_.CharacterTyped(static_cast<char32_t>(wparam));
      return 0;
    case WM_CLOSE:
      Closing();
      return 0;
    case WM_COMMAND:
      Command(wparam, lparam);
      return 0;
    case WM_HSCROLL:
      if (TControl* control = ControlOf(reinterpret_cast<HWND>(lparam))) {
        Win32ControlOf(*control).Scrolled();
      }
      return 0;
    case WM_CTLCOLORSTATIC: {
      const HDC dc = reinterpret_cast<HDC>(wparam);
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<LRESULT>(Background());
    }
    case WM_SETCURSOR:
      if (BusyCursorShown()) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_ACTIVATE:
      // The keyboard goes where the rule says (Keyboard.h); the control that
      // had it is known only while the window loses it.
      if (FormIsAStopOfItsOwn(form_)) break;
      if (LOWORD(wparam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && GetAncestor(focus, GA_ROOT) == hwnd_) last_focus_ = focus;
      } else {
        const TControl* to = KeyboardOnActivation(form_, ControlOf(last_focus_));
        SetFocus(to ? Win32ControlOf(*to).Handle() : hwnd_);
      }
      return 0;
    case WM_DPICHANGED:
      DpiChanged(wparam, *reinterpret_cast<const RECT*>(lparam));
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace platform
