// The Win32 top-level window behind a TForm. Only the backend and its tests include
// this header.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "platform/win32/private/Win32GraphicsCard.h"
#include "platform/window/FormInput.h"
#include "platform/window/GpuPresenter.h"
#include "platform/window/NativeWindow.h"

class TControl;
class TForm;

namespace platform {

// How long a window shown without the keyboard refuses it, from the moment
// its thread can answer again: long enough for a window manager to have
// mapped it, short enough that nobody tries sooner.
inline constexpr UINT_PTR kNoActivationTimer = 1;
inline constexpr UINT kNoActivationMilliseconds = 1000;

// The style of a form's window with these border icons.
DWORD FormStyle(TBorderIcons icons);

// A form's top-level window. Implements all of NativeWindow; a window
// system that names windows by their titles alone keeps no other name.
class Win32Window : public NativeWindow {
 public:
  explicit Win32Window(TForm& form);
  ~Win32Window() override;
  static Win32Window& Of(const TForm& form) { return static_cast<Win32Window&>(form.Native()); }

  FormInput& Input() override { return input_; }
  void Show(bool with_focus) override;
  void Hide() override;
  bool Visible() const override;
  void Close() override;
  DevicePixels ClientWidth() const override;
  DevicePixels ClientHeight() const override;
  void SetClientWidth(int value) override;
  void SetClientHeight(int value) override;
  LogicalPixels Left() const override;
  LogicalPixels Top() const override;
  LogicalPixels Width() const override;
  LogicalPixels Height() const override;
  void SetLeft(LogicalPixels value) override;
  void SetTop(LogicalPixels value) override;
  void SetWidth(LogicalPixels value) override;
  void SetHeight(LogicalPixels value) override;
  TWindowState WindowState() const override;
  void SetWindowState(TWindowState state) override;
  bool FullScreen() const override { return before_full_screen_.has_value(); }
  void SetFullScreen(bool value) override;
  void LeaveFullScreenUnseen() override;
  void ShowColor(TColor) override;
  void ShowBorderIcons(TBorderIcons) override { ApplyStyle(); }
  void SetCaption(const std::string& caption) override;
  void Name(const std::string&, const std::string&) override {}
  bool PostRepaint() override;
  LogicalPixels ClientWidthForControls() const override;
  void ChainTabOrder(const std::vector<TControl*>& ordered) override;
  void CanvasMade(TFormCanvas& canvas) override;

  HWND Handle() const { return hwnd_; }
  TForm& Form() const { return form_; }
  // The window's dots per inch, which its controls are scaled by: the
  // program's bounds are at 96.
  int Dpi() const { return dpi_; }
  DevicePixels Scaled(LogicalPixels at_96_dpi) const;
  LogicalPixels Unscaled(DevicePixels device) const;
  // Desktop units (Form.h) from the desktop's pixels, and back: one scale
  // for every window, the main screen's.
  static LogicalPixels ToDesktopUnits(DevicePixels pixels);
  static DevicePixels ToPixels(LogicalPixels desktop_units);

  // The state asked for while hidden, applied when the window is shown.
  void SetShowCommand(int show_command);
  void ApplyStyle();
  // Lays out the controls again at the window's scale.
  void PlaceControls();
  TControl* ControlOf(HWND child) const;
  HFONT Font() const { return font_; }
  void UpdateFont();

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  HBRUSH Background();
  void Paint();
  void PaintInSoftware(const TFormCanvas::Surface& surface);
  void Closing();
  void Command(WPARAM wparam, LPARAM lparam);
  void Resized();
  bool KeyDown(WPARAM wparam, LPARAM lparam);
  void DpiChanged(WPARAM wparam, const RECT& suggested);
  void LimitTracking(MINMAXINFO& limits) const;
  void RefuseActivation(bool refuse);

  TForm& form_;
  FormInput input_;
  HWND hwnd_ = nullptr;
  int dpi_ = 96;
  HFONT font_ = nullptr;
  HBRUSH background_ = nullptr;
  COLORREF background_colour_ = 0;
  // The frames' way to the screen; the device context of the paint under way.
  std::unique_ptr<Win32GraphicsCard> card_;
  std::unique_ptr<GpuPresenter> presenter_;
  HDC paint_dc_ = nullptr;
  std::optional<WINDOWPLACEMENT> before_full_screen_;
  int pending_show_ = SW_SHOWNORMAL;
  // A resize during a change to or from full screen, which reports several,
  // waits until the change is done.
  bool resize_pending_ = false;
  bool changing_full_screen_ = false;
  HWND last_focus_ = nullptr;  // the control that had the keyboard when the window lost it
  // Shown without the keyboard: the window manager's first offer of it is refused.
  bool refusing_activation_ = false;
};

}  // namespace platform
