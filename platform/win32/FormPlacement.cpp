// Where a form's window goes: shown, hidden, maximised or in full screen,
// its frame, its controls' places and Tab's round, and its size reported.
#include <windows.h>

#include <vector>

#include "platform/win32/private/Dpi.h"
#include "platform/win32/private/Internal.h"
#include "platform/win32/private/Win32Window.h"
#include "platform/window/Backend.h"

namespace platform {

DWORD FormStyle(TBorderIcons icons) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN;
  if (icons.Contains(biSystemMenu)) style |= WS_SYSMENU;
  if (icons.Contains(biMinimize)) style |= WS_MINIMIZEBOX;
  if (icons.Contains(biMaximize)) style |= WS_MAXIMIZEBOX;
  return style;
}

void Win32Window::ApplyStyle() {
  if (FullScreen()) return;
  const LONG_PTR kept =
      GetWindowLongPtrW(hwnd_, GWL_STYLE) & (WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  SetWindowLongPtrW(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(FormStyle(form_.BorderIcons)) | kept);
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A window manager may give the keyboard to every window it maps, whatever
// Windows was asked (Wine lets openbox do so, and asks the window first, with
// a WM_MOUSEACTIVATE on the menu, which a window without a menu never gets
// from a real click). A window shown without the keyboard refuses that one
// offer, for as long as a window manager takes to make it. That time runs
// from when the window's thread is back in its message loop: the work that
// follows a showing (frames built, a graphics card made ready) may keep the
// offer waiting longer than the window manager took to make it.
void Win32Window::RefuseActivation(bool refuse) {
  refusing_activation_ = refuse;
  if (refuse) {
    PostMessageW(hwnd_, kRefusalBeginsMessage, 0, 0);
  } else {
    KillTimer(hwnd_, kNoActivationTimer);
  }
}

void Win32Window::Show(bool with_focus) {
  RefuseActivation(!with_focus && !IsWindowVisible(hwnd_));
  if (!IsWindowVisible(hwnd_)) {
    if (!font_) UpdateFont();
    int command = pending_show_;
    if (!with_focus && command == SW_SHOWNORMAL) command = SW_SHOWNOACTIVATE;
    ShowWindow(hwnd_, command);
    pending_show_ = SW_SHOWNORMAL;
  }
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | (with_focus ? 0 : SWP_NOACTIVATE));
  if (with_focus) SetForegroundWindow(hwnd_);
  UpdateWindow(hwnd_);
}

void Win32Window::Hide() {
  if (!IsWindowVisible(hwnd_)) return;
  ShowWindow(hwnd_, SW_HIDE);
  input_.Hidden();
}

// Shown again, it comes back maximised where it was so before full screen.
void Win32Window::LeaveFullScreenUnseen() {
  if (!FullScreen()) return;
  WINDOWPLACEMENT before = *before_full_screen_;
  before_full_screen_.reset();
  pending_show_ = before.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  before.showCmd = SW_HIDE;
  ApplyStyle();
  SetWindowPlacement(hwnd_, &before);
}

void Win32Window::SetShowCommand(int show_command) {
  if (FullScreen()) {
    before_full_screen_->showCmd = show_command;
  } else if (!IsWindowVisible(hwnd_)) {
    pending_show_ = show_command;
  } else if (show_command == SW_SHOWMAXIMIZED) {
    if (!IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_MAXIMIZE);
  } else if (show_command == SW_SHOWMINIMIZED) {
    ShowWindow(hwnd_, SW_MINIMIZE);
  } else if (IsZoomed(hwnd_) || IsIconic(hwnd_)) {
    ShowWindow(hwnd_, SW_RESTORE);
  }
}

// The whole monitor the window is on, without a frame; back to the place,
// size and state it had before.
void Win32Window::SetFullScreen(bool value) {
  if (value == FullScreen()) return;
  // Restoring, restyling and placing each report a resize: the frames are
  // rebuilt once, for the size the change ends at.
  changing_full_screen_ = true;
  if (value) {
    WINDOWPLACEMENT before{};
    before.length = sizeof before;
    GetWindowPlacement(hwnd_, &before);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &monitor);
    before_full_screen_ = before;
    if (IsZoomed(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    const LONG_PTR visible = GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE;
    SetWindowLongPtrW(hwnd_, GWL_STYLE, WS_POPUP | WS_CLIPCHILDREN | visible);
    const RECT& area = monitor.rcMonitor;
    SetWindowPos(hwnd_, HWND_TOP, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  } else {
    const WINDOWPLACEMENT before = *before_full_screen_;
    before_full_screen_.reset();
    ApplyStyle();
    SetWindowPlacement(hwnd_, &before);
  }
  changing_full_screen_ = false;
  if (resize_pending_) Resized();
}

// The dialog manager goes round the controls with WS_TABSTOP in their z-order.
void Win32Window::ChainTabOrder(const std::vector<TControl*>& ordered) {
  for (TControl* control : form_.Controls()) {
    const HWND child = Win32ControlOf(*control).Handle();
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE) & ~WS_TABSTOP;
    SetWindowLongPtrW(child, GWL_STYLE, style);
  }
  HWND after = HWND_TOP;
  for (const TControl* control : ordered) {
    const HWND child = Win32ControlOf(*control).Handle();
    SetWindowLongPtrW(child, GWL_STYLE, GetWindowLongPtrW(child, GWL_STYLE) | WS_TABSTOP);
    SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = child;
  }
  for (const TControl* control : form_.Controls()) Win32ControlOf(*control).StandBeforeNamed();
}

void Win32Window::PlaceControls() {
  UpdateFont();
  for (TControl* control : form_.Controls()) control->ParentResized();
}

// A change to or from full screen reports several sizes: only its last one counts.
void Win32Window::Resized() {
  if (changing_full_screen_) {
    resize_pending_ = true;
    return;
  }
  resize_pending_ = false;
  RECT client{};
  GetClientRect(hwnd_, &client);
  input_.Resized(
      {DevicePixels(client.right - client.left), DevicePixels(client.bottom - client.top)});
}

// The program may make the client area as small as it likes, down to nothing.
void Win32Window::LimitTracking(MINMAXINFO& limits) const {
  RECT frame{0, 0, 0, 0};
  AdjustFrameForDpi(frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
                    static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), Dpi());
  limits.ptMinTrackSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace platform
