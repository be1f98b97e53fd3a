// The Win32 top-level window behind a TForm. Only platform sources include
// this header.
#pragma once

#include <windows.h>

#include <optional>

class TControl;
class TForm;

namespace platform {

class FormWindow {
 public:
  explicit FormWindow(TForm& form);
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;
  ~FormWindow();

  HWND Handle() const { return hwnd_; }
  TForm& Form() const { return form_; }
  // The window's dots per inch; the program's bounds are at 96.
  int Dpi() const;
  int Scaled(int at_96_dpi) const;
  int Unscaled(int device) const;

  // Thread-safe, never blocking: asks the GUI thread to repaint the client area.
  void PostRepaint();

  void SetFullScreen(bool value);
  bool FullScreen() const { return before_full_screen_.has_value(); }
  // The state asked for while hidden, applied when the window is shown.
  void SetWindowState(int show_command);
  void Show(bool with_focus);
  void Hide();
  void ApplyStyle();
  // Lays out the controls again at the window's scale.
  void PlaceControls();
  void AddControl(TControl& control);
  void RemoveControl(TControl& control);
  void UpdateTabOrder();
  TControl* ControlOf(HWND child) const;
  HFONT Font() const { return font_; }
  void UpdateFont();

  static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

 private:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  HBRUSH Background();
  void Paint();
  void Closing();
  void Command(WPARAM wparam, LPARAM lparam);
  void Resized();
  void LimitTracking(MINMAXINFO& limits) const;
  void RefuseActivation(bool refuse);

  TForm& form_;
  HWND hwnd_ = nullptr;
  HFONT font_ = nullptr;
  HBRUSH background_ = nullptr;
  COLORREF background_colour_ = 0;
  std::optional<WINDOWPLACEMENT> before_full_screen_;
  int pending_show_ = SW_SHOWNORMAL;
  bool click_armed_ = false;
  bool resize_pending_ = false;
  HWND last_focus_ = nullptr;  // the control that had the keyboard when the window lost it
  // Shown without the keyboard: the window manager's first offer of it is refused.
  bool refusing_activation_ = false;
};

}  // namespace platform
