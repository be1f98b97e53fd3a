#include "platform/window/Controls.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "platform/pure/Exceptions.h"
#include "platform/pure/win32/Text.h"
#include "platform/win32/private/Internal.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/Form.h"
#include "platform/window/Layout.h"

namespace platform {
namespace {

// A button gives its keys to the buttons' rule (ButtonKeys.h). It asks for
// Return, which a dialog would take, and takes the character Return types.
LRESULT CALLBACK ButtonProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                 DWORD_PTR) {
  if (message == WM_GETDLGCODE && wparam == VK_RETURN) {
    return DefSubclassProc(hwnd, message, wparam, lparam) | DLGC_WANTALLKEYS;
  }
  if (message == WM_KEYDOWN) {
    const bool repeated = (lparam & (1 << 30)) != 0;
    switch (OnFocusedButton(static_cast<std::uint16_t>(wparam), repeated)) {
      case ButtonKey::kPress:
        SendMessageW(hwnd, BM_CLICK, 0, 0);
        return 0;
      case ButtonKey::kIgnore:
        return 0;
      case ButtonKey::kControlsOwn:
        break;
    }
  }
  if (message == WM_CHAR && wparam == L'\r') return 0;
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

// A mouse button's press or release as the slider's rule has it: the
// control gets it only if the rule lets it act. A step the control made on
// the release comes before the release's report.
LRESULT SliderButton(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, TTrackBar& bar,
                     MouseButton button, bool down) {
  SliderInput& input = InputOf(bar);
  LRESULT result = 0;
  const auto control_acts = [&] { result = DefSubclassProc(hwnd, message, wparam, lparam); };
  if (down) {
    if (input.ButtonDown(button)) control_acts();
  } else {
    input.ButtonUp(button, [&] {
      control_acts();
      ControlScrolled(bar);
    });
  }
  return result;
}

// The slider tells its input (SliderReports.h) what the control does.
LRESULT CALLBACK SliderProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                 DWORD_PTR data) {
  auto& bar = *reinterpret_cast<TTrackBar*>(data);
  SliderInput& input = InputOf(bar);
  switch (message) {
    case WM_KEYDOWN:
      input.KeyDown(static_cast<std::uint16_t>(wparam));
      break;
    case WM_KEYUP: {
      const LRESULT result = DefSubclassProc(hwnd, message, wparam, lparam);
      ControlScrolled(bar);
      input.KeyUp(static_cast<std::uint16_t>(wparam), false);
      return result;
    }
    case WM_KILLFOCUS:
      input.FocusLost();
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return SliderButton(hwnd, message, wparam, lparam, bar, MouseButton::kLeft, true);
    case WM_LBUTTONUP:
      return SliderButton(hwnd, message, wparam, lparam, bar, MouseButton::kLeft, false);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return SliderButton(hwnd, message, wparam, lparam, bar, MouseButton::kRight, true);
    case WM_RBUTTONUP:
      return SliderButton(hwnd, message, wparam, lparam, bar, MouseButton::kRight, false);
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
      return SliderButton(hwnd, message, wparam, lparam, bar, MouseButton::kMiddle, true);
    case WM_MBUTTONUP:
      return SliderButton(hwnd, message, wparam, lparam, bar, MouseButton::kMiddle, false);
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

std::unique_ptr<ControlParts> Make(TForm& parent, ControlKind kind, const wchar_t* window_class,
                                   DWORD style) {
  auto parts = std::make_unique<ControlParts>();
  parts->kind = kind;
  FormWindow& window = FormAccess::Window(parent);
  parts->hwnd = CreateWindowExW(0, window_class, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                window.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!parts->hwnd) throw EOutOfResources("Das Bedienelement lässt sich nicht anlegen.");
  if (!window.Font()) window.UpdateFont();
  SendMessageW(parts->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(window.Font()), FALSE);
  return parts;
}

TTrackBar& AsTrackBar(TControl& control) { return static_cast<TTrackBar&>(control); }

}  // namespace

// A button's click.
void ControlCommand(TControl& control, WORD code) {
  if (FormAccess::Parts(control).kind == ControlKind::kButton && code == BN_CLICKED) {
    FormAccess::Clicked(static_cast<TButton&>(control));
  }
}

// Every step that moved the thumb is reported; TB_ENDTRACK moves nothing.
void ControlScrolled(TControl& control) {
  const ControlParts& parts = FormAccess::Parts(control);
  if (parts.kind != ControlKind::kTrackBar) return;
  InputOf(AsTrackBar(control)).Moved(static_cast<int>(SendMessageW(parts.hwnd, TBM_GETPOS, 0, 0)));
}

namespace {

int TextWidthIn(HWND hwnd, HFONT font, const std::wstring& text) {
  const HDC dc = GetDC(hwnd);
  const HGDIOBJ before = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, before);
  ReleaseDC(hwnd, dc);
  return size.cx;
}

// The form's font with its characters `percent` of their natural width
// (GDI has whole pixels of average width only); nullptr at 100 or without a font.
HFONT CondensedFont(const TControl& control, int percent) {
  const HFONT base = FormAccess::Window(FormAccess::Parent(control)).Font();
  if (!base || percent >= 100) return nullptr;
  LOGFONTW narrow{};
  GetObjectW(base, sizeof narrow, &narrow);
  const HWND hwnd = FormAccess::Parts(control).hwnd;
  const HDC dc = GetDC(hwnd);
  const HGDIOBJ before = SelectObject(dc, base);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, before);
  ReleaseDC(hwnd, dc);
  narrow.lfWidth = std::max<LONG>(1, (metrics.tmAveCharWidth * percent + 50) / 100);
  return CreateFontIndirectW(&narrow);
}

}  // namespace

int TextWidth(const TControl& control, const std::wstring& text) {
  const HWND hwnd = FormAccess::Parts(control).hwnd;
  return TextWidthIn(hwnd, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), text);
}

int CaptionWidthAt(const TControl& control, const std::string& caption, int percent) {
  const FormWindow& window = FormAccess::Window(FormAccess::Parent(control));
  const HFONT condensed = CondensedFont(control, percent);
  const HFONT font = condensed ? condensed : window.Font();
  const int width = TextWidthIn(FormAccess::Parts(control).hwnd, font, Wide(caption));
  if (condensed) DeleteObject(condensed);
  return window.Unscaled(DevicePixels(width)).Count();
}

void CondenseCaption(TControl& control, int percent) {
  ControlParts& parts = FormAccess::Parts(control);
  const HFONT condensed = CondensedFont(control, percent);
  const HFONT font = condensed ? condensed : FormAccess::Window(FormAccess::Parent(control)).Font();
  SendMessageW(parts.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (parts.condensed_font) DeleteObject(parts.condensed_font);
  parts.condensed_font = condensed;
  InvalidateRect(parts.hwnd, nullptr, TRUE);
}

}  // namespace platform

using platform::FormAccess;

TControl::TControl(TForm& Parent, std::unique_ptr<platform::ControlParts> parts)
    : parent_(Parent), parts_(std::move(parts)) {
  FormAccess::Adopt(*this);
}

// A slider's input goes before its window: the window's last messages reach the control alone.
TControl::~TControl() {
  FormAccess::Release(*this);
  RemoveWindowSubclass(parts_->hwnd, platform::SliderProcedure, 1);
  DestroyWindow(parts_->hwnd);
}

TLabel::TLabel(TForm& Parent)
    : TControl(Parent, platform::Make(Parent, platform::ControlKind::kLabel, L"STATIC",
                                      SS_LEFT | SS_NOPREFIX)) {}

// A static label names the control that follows it in the tab order already.
void TLabel::SetFocusControl(TControl* value) { focus_control_ = value; }

// Labels size themselves to their caption, as far as the form's client area reaches.
namespace platform {

void PlaceControl(TControl& control, const ControlBounds& bounds) {
  const FormWindow& window = FormAccess::Window(FormAccess::Parent(control));
  MoveWindow(FormAccess::Parts(control).hwnd, window.Scaled(bounds.left).Count(),
             window.Scaled(bounds.top).Count(), window.Scaled(bounds.width).Count(),
             window.Scaled(bounds.height).Count(), TRUE);
}

void EnableControl(TControl& control, bool enabled) {
  EnableWindow(FormAccess::Parts(control).hwnd, enabled ? TRUE : FALSE);
}

// A label's text is measured in the form's font, so the label has that font first.
void SetControlText(TControl& control, const std::string& caption) {
  const ControlParts& parts = FormAccess::Parts(control);
  SetWindowTextW(parts.hwnd, Wide(caption).c_str());
  if (parts.kind != ControlKind::kLabel) return;
  const FormWindow& window = FormAccess::Window(FormAccess::Parent(control));
  SendMessageW(parts.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(window.Font()), FALSE);
}

int LabelCaptionWidth(const TLabel& label, const std::string& caption) {
  const FormWindow& window = FormAccess::Window(FormAccess::Parent(label));
  return window.Unscaled(DevicePixels(TextWidth(label, Wide(caption)))).Count();
}

int ClientWidthForControls(const TForm& form) {
  const FormWindow& window = FormAccess::Window(form);
  RECT client{};
  GetClientRect(window.Handle(), &client);
  return window.Unscaled(DevicePixels(client.right)).Count();
}

}  // namespace platform

TButton::TButton(TForm& Parent)
    : TControl(Parent,
               platform::Make(Parent, platform::ControlKind::kButton, L"BUTTON", BS_PUSHBUTTON)) {
  SetWindowSubclass(Parts().hwnd, platform::ButtonProcedure, 1, 0);
}

TTrackBar::TTrackBar(TForm& Parent)
    : TControl(Parent, platform::Make(Parent, platform::ControlKind::kTrackBar, TRACKBAR_CLASSW,
                                      TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM)) {
  const HWND hwnd = Parts().hwnd;
  SendMessageW(hwnd, TBM_SETRANGE, TRUE,
               MAKELPARAM(platform::kNewSlider.min, platform::kNewSlider.max));
  SendMessageW(hwnd, TBM_SETTICFREQ, platform::kNewSliderFrequency, 0);
  SendMessageW(hwnd, TBM_SETLINESIZE, 0, platform::kNewSlider.line_size);
  SendMessageW(hwnd, TBM_SETPAGESIZE, 0, platform::kNewSlider.page_size);
  SetWindowSubclass(hwnd, platform::SliderProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
}

namespace {

LRESULT Ask(const TTrackBar& bar, UINT message) {
  return SendMessageW(FormAccess::Parts(bar).hwnd, message, 0, 0);
}

// A change of the position that the program makes is reported when it moves the thumb.
template <class TChange>
void ChangeAndReport(TTrackBar& bar, TChange change) {
  change(FormAccess::Parts(bar).hwnd);
  platform::ControlScrolled(bar);
}

}  // namespace

int TTrackBar::GetMin() const { return static_cast<int>(Ask(*this, TBM_GETRANGEMIN)); }
void TTrackBar::SetMin(int value) {
  ChangeAndReport(*this, [value](HWND hwnd) { SendMessageW(hwnd, TBM_SETRANGEMIN, TRUE, value); });
}
int TTrackBar::GetMax() const { return static_cast<int>(Ask(*this, TBM_GETRANGEMAX)); }
void TTrackBar::SetMax(int value) {
  ChangeAndReport(*this, [value](HWND hwnd) { SendMessageW(hwnd, TBM_SETRANGEMAX, TRUE, value); });
}
int TTrackBar::GetPosition() const { return static_cast<int>(Ask(*this, TBM_GETPOS)); }
void TTrackBar::SetPosition(int value) {
  ChangeAndReport(*this, [value](HWND hwnd) { SendMessageW(hwnd, TBM_SETPOS, TRUE, value); });
}
int TTrackBar::GetFrequency() const { return Parts().frequency; }
void TTrackBar::SetFrequency(int value) {
  Parts().frequency = value;
  SendMessageW(Parts().hwnd, TBM_SETTICFREQ, static_cast<WPARAM>(value), 0);
}
int TTrackBar::GetLineSize() const { return static_cast<int>(Ask(*this, TBM_GETLINESIZE)); }
void TTrackBar::SetLineSize(int value) { SendMessageW(Parts().hwnd, TBM_SETLINESIZE, 0, value); }
int TTrackBar::GetPageSize() const { return static_cast<int>(Ask(*this, TBM_GETPAGESIZE)); }
void TTrackBar::SetPageSize(int value) { SendMessageW(Parts().hwnd, TBM_SETPAGESIZE, 0, value); }

void TTrackBar::SetTickMarks(TTickMark value) {
  tick_marks_ = value;
  constexpr LONG_PTR kPlaces = TBS_TOP | TBS_BOTTOM | TBS_BOTH;
  const LONG_PTR places[] = {TBS_BOTTOM, TBS_TOP, TBS_BOTH};
  const HWND hwnd = Parts().hwnd;
  SetWindowLongPtrW(hwnd, GWL_STYLE,
                    (GetWindowLongPtrW(hwnd, GWL_STYLE) & ~kPlaces) | places[value]);
  InvalidateRect(hwnd, nullptr, TRUE);
}
