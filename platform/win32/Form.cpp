#include "platform/window/Form.h"

#include "platform/pure/win32/Text.h"
#include "platform/win32/private/FormWindow.h"
#include "platform/win32/private/Internal.h"
#include "platform/window/Backend.h"
#include "platform/window/Controls.h"

namespace {

RECT WindowRect(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  return rect;
}

RECT ClientRect(HWND hwnd) {
  RECT rect{};
  GetClientRect(hwnd, &rect);
  return rect;
}

// Moves and sizes the window's frame, in device pixels.
void PlaceFrame(HWND hwnd, int left, int top, int width, int height) {
  SetWindowPos(hwnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

TForm::TForm()
    : window_(std::make_unique<platform::FormWindow>(*this)),
      Font(std::make_unique<TFont>()),
      Canvas(std::make_unique<TFormCanvas>([this] { return window_->PostRepaint(); })) {
  window_->ApplyStyle();
}

TForm::~TForm() = default;

void TForm::ShowInFront(bool with_focus) { window_->Show(with_focus); }

void TForm::Close() { SendMessageW(window_->Handle(), WM_CLOSE, 0, 0); }

bool TForm::GetVisible() const { return IsWindowVisible(window_->Handle()) != FALSE; }
void TForm::SetVisible(bool value) {
  if (value) {
    Show();
  } else {
    window_->Hide();
  }
}

// The client area is in device pixels; the frame around it is the window's own.
int TForm::GetClientWidth() const { return ClientRect(window_->Handle()).right; }
void TForm::SetClientWidth(int value) {
  const HWND hwnd = window_->Handle();
  const RECT outer = WindowRect(hwnd);
  const int frame = (outer.right - outer.left) - ClientRect(hwnd).right;
  PlaceFrame(hwnd, outer.left, outer.top, value + frame, outer.bottom - outer.top);
}
int TForm::GetClientHeight() const { return ClientRect(window_->Handle()).bottom; }
void TForm::SetClientHeight(int value) {
  const HWND hwnd = window_->Handle();
  const RECT outer = WindowRect(hwnd);
  const int frame = (outer.bottom - outer.top) - ClientRect(hwnd).bottom;
  PlaceFrame(hwnd, outer.left, outer.top, outer.right - outer.left, value + frame);
}

// The frame's bounds in desktop units, the same scale for every window.
using platform::FormWindow;

int TForm::GetLeft() const {
  return FormWindow::ToDesktopUnits(platform::DevicePixels(WindowRect(window_->Handle()).left))
      .Count();
}
void TForm::SetLeft(int value) {
  const RECT outer = WindowRect(window_->Handle());
  PlaceFrame(window_->Handle(), FormWindow::ToPixels(platform::LogicalPixels(value)).Count(),
             outer.top, outer.right - outer.left, outer.bottom - outer.top);
}
int TForm::GetTop() const {
  return FormWindow::ToDesktopUnits(platform::DevicePixels(WindowRect(window_->Handle()).top))
      .Count();
}
void TForm::SetTop(int value) {
  const RECT outer = WindowRect(window_->Handle());
  PlaceFrame(window_->Handle(), outer.left,
             FormWindow::ToPixels(platform::LogicalPixels(value)).Count(), outer.right - outer.left,
             outer.bottom - outer.top);
}
int TForm::GetWidth() const {
  const RECT outer = WindowRect(window_->Handle());
  return FormWindow::ToDesktopUnits(platform::DevicePixels(outer.right - outer.left)).Count();
}
void TForm::SetWidth(int value) {
  const RECT outer = WindowRect(window_->Handle());
  PlaceFrame(window_->Handle(), outer.left, outer.top,
             FormWindow::ToPixels(platform::LogicalPixels(value)).Count(),
             outer.bottom - outer.top);
}
int TForm::GetHeight() const {
  const RECT outer = WindowRect(window_->Handle());
  return FormWindow::ToDesktopUnits(platform::DevicePixels(outer.bottom - outer.top)).Count();
}
void TForm::SetHeight(int value) {
  const RECT outer = WindowRect(window_->Handle());
  PlaceFrame(window_->Handle(), outer.left, outer.top, outer.right - outer.left,
             FormWindow::ToPixels(platform::LogicalPixels(value)).Count());
}

void TForm::SetColor(TColor value) {
  color_ = value;
  InvalidateRect(window_->Handle(), nullptr, TRUE);
}

namespace platform {

// Windows names a window by its title alone: the caption already names it.
void NameWindow(TForm&, const std::string&, const std::string&) {}

}  // namespace platform

std::string TForm::GetCaption() const {
  const HWND hwnd = window_->Handle();
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return platform::Utf8(text);
}
namespace platform {

void SetWindowCaption(TForm& form, const std::string& caption) {
  SetWindowTextW(FormWindow::Of(form).Handle(), Wide(caption).c_str());
}

}  // namespace platform

TWindowState TForm::GetWindowState() const {
  const HWND hwnd = window_->Handle();
  if (IsZoomed(hwnd)) return wsMaximized;
  if (IsIconic(hwnd)) return wsMinimized;
  return wsNormal;
}
void TForm::SetWindowState(TWindowState value) {
  window_->SetWindowState(value == wsMaximized   ? SW_SHOWMAXIMIZED
                          : value == wsMinimized ? SW_SHOWMINIMIZED
                                                 : SW_SHOWNORMAL);
}

bool TForm::GetFullScreen() const { return window_->FullScreen(); }
void TForm::SetFullScreen(bool value) { window_->SetFullScreen(value); }

void TForm::SetBorderIcons(TBorderIcons value) {
  border_icons_ = value;
  window_->ApplyStyle();
}
