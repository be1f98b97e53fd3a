#include "platform/win32/private/FormWindow.h"

#include <windows.h>

#include <windowsx.h>

#include <algorithm>

#include "platform/pure/Exceptions.h"
#include "platform/pure/win32/Text.h"
#include "platform/win32/private/Dpi.h"
#include "platform/win32/private/Internal.h"
#include "platform/window/Backend.h"
#include "platform/window/Events.h"

namespace platform {
namespace {

// How long a window shown without the keyboard refuses it: long enough for a
// window manager to have mapped it, short enough that nobody tries sooner.
constexpr UINT_PTR kNoActivationTimer = 1;
constexpr UINT kNoActivationMilliseconds = 500;

DWORD StyleFor(TBorderIcons icons) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN;
  if (icons.Contains(biSystemMenu)) style |= WS_SYSMENU;
  if (icons.Contains(biMinimize)) style |= WS_MINIMIZEBOX;
  if (icons.Contains(biMaximize)) style |= WS_MAXIMIZEBOX;
  return style;
}

COLORREF ColorRef(TColor color) {
  const Pixel pixel = ColorToPixel(color);
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// A two-colour bitmap's header and colour table, or a 32-bit one's.
struct FrameInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[2];
};

FrameInfo InfoFor(const PixelBuffer& frame) {
  FrameInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = frame.Width();
  info.header.biHeight = -frame.Height();  // top-down, as the rows are kept
  info.header.biPlanes = 1;
  info.header.biCompression = BI_RGB;
  const bool one_bit = frame.GetDepth() == PixelBuffer::Depth::kOneBit;
  info.header.biBitCount = one_bit ? 1 : 32;
  if (one_bit) {
    for (int bit = 0; bit < 2; ++bit) {
      const Pixel colour = kOneBitColours[bit];
      info.colours[bit] = RGBQUAD{static_cast<BYTE>(colour), static_cast<BYTE>(colour >> 8),
                                  static_cast<BYTE>(colour >> 16), 0};
    }
    info.header.biClrUsed = 2;
  }
  return info;
}

}  // namespace

// The window procedure reaches this object only once it is complete: the
// messages of the window's creation go to the default procedure.
FormWindow::FormWindow(TForm& form) : form_(form), input_(form) {
  // The form sets its border icons after this; ApplyStyle follows then.
  hwnd_ = CreateWindowExW(0, kFormClass, L"", StyleFor(TBorderIcons() << biSystemMenu),
                          CW_USEDEFAULT, CW_USEDEFAULT, 200, 200, nullptr, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  if (!hwnd_) throw EOutOfResources("Das Fenster lässt sich nicht anlegen.");
  dpi_ = WindowDpi(hwnd_);
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

FormWindow::~FormWindow() {
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
  DestroyWindow(hwnd_);
  if (font_) DeleteObject(font_);
  if (background_) DeleteObject(background_);
}

int FormWindow::Scaled(int at_96_dpi) const { return MulDiv(at_96_dpi, Dpi(), 96); }
int FormWindow::Unscaled(int device) const { return MulDiv(device, 96, Dpi()); }

int FormWindow::ToDesktopUnits(int pixels) { return MulDiv(pixels, 96, SystemDpi()); }
int FormWindow::ToPixels(int desktop_units) { return MulDiv(desktop_units, SystemDpi(), 96); }

bool FormWindow::PostRepaint() { return PostMessageW(hwnd_, kRepaintMessage, 0, 0) != 0; }

void FormWindow::UpdateFont() {
  const TFont& font = *form_.Font;
  HFONT made = CreateFontW(Scaled(font.Height), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, Wide(font.Name).c_str());
  if (!made) return;
  for (TControl* control : FormAccess::Controls(form_)) {
    SendMessageW(FormAccess::Parts(*control).hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(made),
                 TRUE);
  }
  if (font_) DeleteObject(font_);
  font_ = made;
}

void FormWindow::ApplyStyle() {
  if (FullScreen()) return;
  const LONG_PTR kept =
      GetWindowLongPtrW(hwnd_, GWL_STYLE) & (WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
  SetWindowLongPtrW(hwnd_, GWL_STYLE,
                    static_cast<LONG_PTR>(StyleFor(FormAccess::BorderIcons(form_))) | kept);
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A window manager may give the keyboard to every window it maps, whatever
// Windows was asked (Wine lets openbox do so, and asks the window first, with
// a WM_MOUSEACTIVATE on the menu, which a window without a menu never gets
// from a real click). A window shown without the keyboard refuses that one
// offer, for as long as a window manager takes to make it.
void FormWindow::RefuseActivation(bool refuse) {
  refusing_activation_ = refuse;
  if (refuse) {
    SetTimer(hwnd_, kNoActivationTimer, kNoActivationMilliseconds, nullptr);
  } else {
    KillTimer(hwnd_, kNoActivationTimer);
  }
}

void FormWindow::Show(bool with_focus) {
  RefuseActivation(!with_focus && !IsWindowVisible(hwnd_));
  if (!IsWindowVisible(hwnd_)) {
    if (!font_) UpdateFont();
    int command = pending_show_;
    if (!with_focus && command == SW_SHOWNORMAL) command = SW_SHOWNOACTIVATE;
    ShowWindow(hwnd_, command);
    pending_show_ = SW_SHOWNORMAL;
    if (resize_pending_) Resized();
  }
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | (with_focus ? 0 : SWP_NOACTIVATE));
  if (with_focus) SetForegroundWindow(hwnd_);
  UpdateWindow(hwnd_);
}

// Hidden, the window leaves full screen unseen, and starts with its
// background, not a stale frame, when it is shown again.
void FormWindow::Hide() {
  if (!IsWindowVisible(hwnd_)) return;
  ShowWindow(hwnd_, SW_HIDE);
  form_.Canvas->Clear();
  if (FullScreen()) {
    WINDOWPLACEMENT before = *before_full_screen_;
    before_full_screen_.reset();
    pending_show_ = before.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    before.showCmd = SW_HIDE;
    ApplyStyle();
    SetWindowPlacement(hwnd_, &before);
  }
}

void FormWindow::SetWindowState(int show_command) {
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
void FormWindow::SetFullScreen(bool value) {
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
void ChainTabOrder(TForm& form, const std::vector<TControl*>& ordered) {
  for (TControl* control : FormAccess::Controls(form)) {
    const HWND child = FormAccess::Parts(*control).hwnd;
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE) & ~WS_TABSTOP;
    SetWindowLongPtrW(child, GWL_STYLE, style);
  }
  HWND after = HWND_TOP;
  for (const TControl* control : ordered) {
    const HWND child = FormAccess::Parts(*control).hwnd;
    SetWindowLongPtrW(child, GWL_STYLE, GetWindowLongPtrW(child, GWL_STYLE) | WS_TABSTOP);
    SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = child;
  }
}

TControl* FormWindow::ControlOf(HWND child) const {
  for (TControl* control : FormAccess::Controls(form_)) {
    if (FormAccess::Parts(*control).hwnd == child) return control;
  }
  return nullptr;
}

void FormWindow::PlaceControls() {
  UpdateFont();
  for (TControl* control : FormAccess::Controls(form_)) {
    const ControlParts& parts = FormAccess::Parts(*control);
    MoveWindow(parts.hwnd, Scaled(parts.left), Scaled(parts.top), Scaled(parts.width),
               Scaled(parts.height), TRUE);
    FormAccess::FitCaption(*control);
    FormAccess::ParentResized(*control);
  }
}

LRESULT CALLBACK FormWindow::Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* window = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window) return DefWindowProcW(hwnd, message, wparam, lparam);
  return window->Handle(message, wparam, lparam);
}

// The form's colour as a brush, made again only when the colour changes:
// every frame shown paints the window.
HBRUSH FormWindow::Background() {
  const COLORREF colour = ColorRef(FormAccess::Color(form_));
  if (background_ && colour == background_colour_) return background_;
  if (background_) DeleteObject(background_);
  background_ = CreateSolidBrush(colour);
  background_colour_ = colour;
  return background_;
}

void FormWindow::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(hwnd_, &paint);
  // The copy of the shared pointer keeps the pixels alive while they are painted.
  const TFormCanvas::Surface surface = form_.Canvas->CopySurface();
  if (surface.pixels && surface.pixels->Width() > 0 && surface.pixels->Height() > 0) {
    const PixelBuffer& frame = *surface.pixels;
    const FrameInfo info = InfoFor(frame);
    const void* bits = frame.GetDepth() == PixelBuffer::Depth::kOneBit
                           ? static_cast<const void*>(frame.BitRow(0))
                           : static_cast<const void*>(frame.Row32(0));
    SetDIBitsToDevice(dc, surface.x, surface.y, static_cast<DWORD>(frame.Width()),
                      static_cast<DWORD>(frame.Height()), 0, 0, 0,
                      static_cast<UINT>(frame.Height()), bits,
                      reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ExcludeClipRect(dc, surface.x, surface.y, surface.x + frame.Width(),
                    surface.y + frame.Height());
  }
  FillRect(dc, &paint.rcPaint, Background());
  EndPaint(hwnd_, &paint);
}

// A hidden window reports its new size when it is shown: a build that shows
// it reads the size itself, and nothing is rebuilt for a window nobody sees.
void FormWindow::Resized() {
  if (!IsWindowVisible(hwnd_) || changing_full_screen_) {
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
void FormWindow::LimitTracking(MINMAXINFO& limits) const {
  RECT frame{0, 0, 0, 0};
  AdjustFrameForDpi(frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE)),
                    static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE)), Dpi());
  limits.ptMinTrackSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
}

void FormWindow::Closing() {
  if (!input_.CloseAllowed()) return;
  Hide();
  input_.Closed();
}

// Alt and F10 come as WM_SYSKEYDOWN: a key the program does not take goes
// on to the default procedure, which makes Alt+F4 a close and F10 the menu.
bool FormWindow::KeyDown(WPARAM wparam, LPARAM lparam) {
  const bool repeated = (lparam & (1 << 30)) != 0;
  return input_.KeyDown(static_cast<std::uint16_t>(wparam), repeated);
}

// The window moved to a screen of another density: the size Windows
// suggests, and the controls and font at the new scale.
void FormWindow::DpiChanged(WPARAM wparam, const RECT& suggested) {
  dpi_ = LOWORD(wparam) > 0 ? LOWORD(wparam) : 96;
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceControls();
}

void FormWindow::Command(WPARAM wparam, LPARAM lparam) {
  TControl* control = ControlOf(reinterpret_cast<HWND>(lparam));
  if (control) ControlCommand(*control, HIWORD(wparam));
}

LRESULT FormWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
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
      if (TControl* control = ControlOf(reinterpret_cast<HWND>(lparam))) ControlScrolled(*control);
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
      // The keyboard goes back to the control that had it, or to the first.
      if (FormAccess::Controls(form_).empty()) break;
      if (LOWORD(wparam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && GetAncestor(focus, GA_ROOT) == hwnd_) last_focus_ = focus;
      } else {
        const HWND back = last_focus_ && IsChild(hwnd_, last_focus_)
                              ? last_focus_
                              : GetNextDlgTabItem(hwnd_, nullptr, FALSE);
        if (back) SetFocus(back);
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
