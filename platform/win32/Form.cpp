/*
 * Carries a form's size, place, caption and state to its window and reads them back from it,
 * keeping no copies here. Client sizes are in device pixels, the frame's bounds in desktop units.
 * Each setter reads the present outer rectangle, replaces one value and hands the whole to
 * PlaceFrame.
 */
#include "platform/window/Form.h"

#include "platform/pure/win32/Text.h"
#include "platform/win32/private/Internal.h"
#include "platform/win32/private/Win32Window.h"
#include "platform/window/Backend.h"
#include "platform/window/Controls.h"

namespace {

RECT WindowRect(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  return rect;
}

// Left and top are always 0 here, so right and bottom are the width and the height.
RECT ClientRect(HWND hwnd) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  return rect;
}

// Moves and sizes the window's frame, in device pixels.
void PlaceFrame(HWND hwnd, int left, int top, int width, int height) {
  // The window keeps its place in the stack, for which the null stands, and is not activated.
  SetWindowPos(hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

namespace platform {

std::unique_ptr<NativeWindow> MakeNativeWindow(TForm& form) {
  return std::make_unique<Win32Window>(form);
}

// Sent, not posted: the window has dealt with the request when this returns.
void Win32Window::Close() { SendMessageW(hwnd_, WM_CLOSE, 0, 0); }

bool Win32Window::Visible() const { return IsWindowVisible(hwnd_) != FALSE; }

// The client area is in device pixels; the frame around it is the window's own.
DevicePixels Win32Window::ClientWidth() const { return DevicePixels(ClientRect(hwnd_).right); }
DevicePixels Win32Window::ClientHeight() const { return DevicePixels(ClientRect(hwnd_).bottom); }
// What the frame adds is the outer width less the client's: with 816 outside and 800 inside it is
// 16, so a value of 1000 makes the window 1016 wide.
void Win32Window::SetClientWidth(int value) {
  const RECT outer = WindowRect(hwnd_);
  const int frame = (outer.right - outer.left) - ClientRect(hwnd_).right;
  PlaceFrame(hwnd_, outer.left, outer.top, value + frame, outer.bottom - outer.top);
}
void Win32Window::SetClientHeight(int value) {
  const RECT outer = WindowRect(hwnd_);
  const int frame = (outer.bottom - outer.top) - ClientRect(hwnd_).bottom;
  PlaceFrame(hwnd_, outer.left, outer.top, outer.right - outer.left, value + frame);
}

// In the window's own scale, the one Place uses for controls, not in desktop units.
LogicalPixels Win32Window::ClientWidthForControls() const {
  return Unscaled(DevicePixels(ClientRect(hwnd_).right));
}

// The frame's bounds in desktop units, the same scale for every window.
LogicalPixels Win32Window::Left() const {
  return ToDesktopUnits(DevicePixels(WindowRect(hwnd_).left));
}
// The other three values stay in device pixels as read, so converting them back and forth cannot
// shift them.
void Win32Window::SetLeft(LogicalPixels value) {
  const RECT outer = WindowRect(hwnd_);
  PlaceFrame(hwnd_, ToPixels(value).Count(), outer.top, outer.right - outer.left,
             outer.bottom - outer.top);
}
LogicalPixels Win32Window::Top() const {
  return ToDesktopUnits(DevicePixels(WindowRect(hwnd_).top));
}
void Win32Window::SetTop(LogicalPixels value) {
  const RECT outer = WindowRect(hwnd_);
  PlaceFrame(hwnd_, outer.left, ToPixels(value).Count(), outer.right - outer.left,
             outer.bottom - outer.top);
}
LogicalPixels Win32Window::Width() const {
  const RECT outer = WindowRect(hwnd_);
  return ToDesktopUnits(DevicePixels(outer.right - outer.left));
}
void Win32Window::SetWidth(LogicalPixels value) {
  const RECT outer = WindowRect(hwnd_);
  PlaceFrame(hwnd_, outer.left, outer.top, ToPixels(value).Count(), outer.bottom - outer.top);
}
LogicalPixels Win32Window::Height() const {
  const RECT outer = WindowRect(hwnd_);
  return ToDesktopUnits(DevicePixels(outer.bottom - outer.top));
}
void Win32Window::SetHeight(LogicalPixels value) {
  const RECT outer = WindowRect(hwnd_);
  PlaceFrame(hwnd_, outer.left, outer.top, outer.right - outer.left, ToPixels(value).Count());
}

// The colour itself is not needed: the repaint asked for here reads it from the form.
void Win32Window::ShowColor(TColor) { InvalidateRect(hwnd_, nullptr, TRUE); }

void Win32Window::SetCaption(const std::string& caption) {
  SetWindowTextW(hwnd_, Wide(caption).c_str());
}

TWindowState Win32Window::WindowState() const {
  if (IsZoomed(hwnd_)) return wsMaximized;
  if (IsIconic(hwnd_)) return wsMinimized;
  return wsNormal;
}
// SetShowCommand decides when this takes effect: at once for a visible window, at the next Show
// for a hidden one, and after full screen for one that fills the monitor.
void Win32Window::SetWindowState(TWindowState value) {
  SetShowCommand(value == wsMaximized   ? SW_SHOWMAXIMIZED
                 : value == wsMinimized ? SW_SHOWMINIMIZED
                                        : SW_SHOWNORMAL);
}

}  // namespace platform
