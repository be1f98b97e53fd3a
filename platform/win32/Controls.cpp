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

void ReportRelease(TTrackBar& bar) {
  ControlScrolled(bar);  // a step the control made on the release, if any
  ControlCommand(bar, 0);
}

// A mouse button's press or release as the slider's rule has it: the
// control gets it only if the rule lets it act.
LRESULT SliderButton(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, TTrackBar& bar,
                     MouseButton button, bool down) {
  SliderReports& reports = FormAccess::Parts(bar).reports;
  const ButtonAnswer answer = down ? reports.ButtonDown(button) : reports.ButtonUp(button);
  if (!answer.control_acts) return 0;
  const LRESULT result = DefSubclassProc(hwnd, message, wparam, lparam);
  if (answer.report) ReportRelease(bar);
  return result;
}

// The slider tells its reports' rule (SliderReports) what the control does.
LRESULT CALLBACK SliderProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                 DWORD_PTR data) {
  auto& bar = *reinterpret_cast<TTrackBar*>(data);
  SliderReports& reports = FormAccess::Parts(bar).reports;
  switch (message) {
    case WM_KEYDOWN:
      reports.KeyDown(static_cast<std::uint16_t>(wparam));
      break;
    case WM_KEYUP: {
      const LRESULT result = DefSubclassProc(hwnd, message, wparam, lparam);
      if (reports.KeyUp(static_cast<std::uint16_t>(wparam), false)) ReportRelease(bar);
      return result;
    }
    case WM_KILLFOCUS:
      reports.FocusLost();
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

// A button's click, or a slider's step or release (code 0 from the slider itself).
void ControlCommand(TControl& control, WORD code) {
  ControlParts& parts = FormAccess::Parts(control);
  if (parts.kind == ControlKind::kButton && code == BN_CLICKED) {
    FormAccess::Clicked(static_cast<TButton&>(control));
  } else if (parts.kind == ControlKind::kTrackBar && code == 0) {
    FormAccess::Reported(AsTrackBar(control));
  }
}

// Every step that moved the thumb is reported; TB_ENDTRACK moves nothing.
void ControlScrolled(TControl& control) {
  ControlParts& parts = FormAccess::Parts(control);
  if (parts.kind != ControlKind::kTrackBar) return;
  const int position = static_cast<int>(SendMessageW(parts.hwnd, TBM_GETPOS, 0, 0));
  if (parts.reports.Moved(position)) ControlCommand(control, 0);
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

std::string ShownCaption(const TControl& control) { return FormAccess::Parts(control).caption; }

int CaptionWidthAt(const TControl& control, const std::string& caption, int percent) {
  const FormWindow& window = FormAccess::Window(FormAccess::Parent(control));
  const HFONT condensed = CondensedFont(control, percent);
  const HFONT font = condensed ? condensed : window.Font();
  const int width = TextWidthIn(FormAccess::Parts(control).hwnd, font, Wide(caption));
  if (condensed) DeleteObject(condensed);
  return window.Unscaled(width);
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

TControl::~TControl() {
  FormAccess::Release(*this);
  DestroyWindow(parts_->hwnd);
}

void TControl::SetEnabled(bool value) {
  enabled_ = value;
  EnableWindow(parts_->hwnd, value ? TRUE : FALSE);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  parts_->left = ALeft;
  parts_->top = ATop;
  parts_->width = AWidth;
  parts_->shown_width = AWidth;
  parts_->height = AHeight;
  const platform::FormWindow& window = FormAccess::Window(parent_);
  MoveWindow(parts_->hwnd, window.Scaled(ALeft), window.Scaled(ATop), window.Scaled(AWidth),
             window.Scaled(AHeight), TRUE);
  FitCaption();
}

int TControl::GetLeft() const { return parts_->left; }
int TControl::GetTop() const { return parts_->top; }
int TControl::GetWidth() const { return parts_->shown_width; }
int TControl::GetHeight() const { return parts_->height; }

TLabel::TLabel(TForm& Parent)
    : TControl(Parent, platform::Make(Parent, platform::ControlKind::kLabel, L"STATIC",
                                      SS_LEFT | SS_NOPREFIX)) {}

std::string TLabel::GetCaption() const { return Parts().caption; }

// A static label names the control that follows it in the tab order already.
void TLabel::SetFocusControl(TControl* value) { focus_control_ = value; }

// Labels size themselves to their caption, as far as the form's client area reaches.
namespace platform {

void SetLabelText(TLabel& label, const std::string& caption) {
  ControlParts& parts = FormAccess::Parts(label);
  parts.caption = caption;
  SetWindowTextW(parts.hwnd, Wide(caption).c_str());
  const FormWindow& window = FormAccess::Window(FormAccess::Parent(label));
  SendMessageW(parts.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(window.Font()), FALSE);
}

int LabelCaptionWidth(const TLabel& label, const std::string& caption) {
  return FormAccess::Window(FormAccess::Parent(label)).Unscaled(TextWidth(label, Wide(caption)));
}

int ClientWidthForControls(const TForm& form) {
  const FormWindow& window = FormAccess::Window(form);
  RECT client{};
  GetClientRect(window.Handle(), &client);
  return window.Unscaled(client.right);
}

// The label keeps its bounds' width apart from the width it took for its caption.
int LabelBoundsWidth(const TLabel& label) { return FormAccess::Parts(label).width; }

void SetLabelWidth(TLabel& label, int width) {
  ControlParts& parts = FormAccess::Parts(label);
  parts.shown_width = width;
  const FormWindow& window = FormAccess::Window(FormAccess::Parent(label));
  MoveWindow(parts.hwnd, window.Scaled(parts.left), window.Scaled(parts.top), window.Scaled(width),
             window.Scaled(parts.height), TRUE);
}

}  // namespace platform

TButton::TButton(TForm& Parent)
    : TControl(Parent,
               platform::Make(Parent, platform::ControlKind::kButton, L"BUTTON", BS_PUSHBUTTON)) {
  SetWindowSubclass(Parts().hwnd, platform::ButtonProcedure, 1, 0);
}

std::string TButton::GetCaption() const { return Parts().caption; }
void TButton::SetCaption(std::string value) {
  Parts().caption = std::move(value);
  SetWindowTextW(Parts().hwnd, platform::Wide(Parts().caption).c_str());
  FitCaption();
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
