// A top-level window: its bounds, its client area, caption, colour, border
// icons, state, visibility, the drawing surface of its client area, and its
// events. Handlers run on the program's main thread inside the error report
// boundary.
//
// Units, the same on every backend:
// - Left, Top, Width, Height: the window's frame in desktop units, one
//   coordinate system for every window of the desktop, also across screens
//   of different density: the desktop's pixels at the scale of its main
//   screen (96 dots per inch there is one unit per pixel). Two windows'
//   bounds can be compared.
// - ClientWidth, ClientHeight: the drawing area in device pixels, the
//   pixels of the screen the window is on; frames are built at this size.
//   On the page, a size set is a normal size in CSS pixels, as a desktop
//   sets a window's size in its own units: 200 is 200 device pixels at a
//   scale of 1, 400 at 2, 600 at 3 (so that a picture stays as large on a
//   phone); the page makes a window larger on a small screen. Read, it is
//   always the device pixels the frames are built at. Beneath the program's
//   numbers the two are distinct types (platform/pure/Units.h:
//   DevicePixels, LogicalPixels), which the page's calls and FormInput take.
// - the controls' bounds (Controls.h): the program's pixels at 96 dots per
//   inch, scaled by the window's own density.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/pure/Color.h"
#include "platform/pure/Object.h"
#include "platform/pure/Property.h"
#include "platform/window/Events.h"
#include "platform/window/FormCanvas.h"

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize };

class TBorderIcons {
 public:
  TBorderIcons operator<<(TBorderIcon icon) const {
    TBorderIcons icons;
    icons.bits_ = bits_ | (1u << icon);
    return icons;
  }
  bool Contains(TBorderIcon icon) const { return (bits_ & (1u << icon)) != 0; }
  bool operator==(const TBorderIcons&) const = default;

 private:
  unsigned bits_ = 0;
};

class TFont {
 public:
  std::string Name = "MS Sans Serif";
  int Height = -11;  // negative: character height in pixels
};

class TControl;

namespace platform {
class NativeWindow;
}  // namespace platform

class TForm : public TObject {
 public:
  TForm();
  ~TForm() override;

  // Makes the window visible, brings it to the front and gives it the keyboard.
  void Show();
  // Makes the window visible and brings it to the front, but the keyboard
  // stays with the window that has it.
  void ShowWithoutFocus();
  void Close();

 private:
  bool GetVisible() const;
  void SetVisible(bool value);
  int GetClientWidth() const;
  void SetClientWidth(int value);
  int GetClientHeight() const;
  void SetClientHeight(int value);
  int GetLeft() const;
  void SetLeft(int value);
  int GetTop() const;
  void SetTop(int value);
  int GetWidth() const;
  void SetWidth(int value);
  int GetHeight() const;
  void SetHeight(int value);
  TColor GetColor() const;
  void SetColor(TColor value);
  std::string GetCaption() const;
  void SetCaption(std::string value);
  std::string GetAccessibleName() const { return accessible_name_; }
  void SetAccessibleName(std::string value);
  bool GetDoubleBuffered() const;
  void SetDoubleBuffered(bool value);
  TWindowState GetWindowState() const;
  void SetWindowState(TWindowState value);
  bool GetFullScreen() const;
  void SetFullScreen(bool value);
  TBorderIcons GetBorderIcons() const;
  void SetBorderIcons(TBorderIcons value);

 public:
  TProperty<bool, TForm, &TForm::GetVisible, &TForm::SetVisible> Visible{this};
  TProperty<int, TForm, &TForm::GetClientWidth, &TForm::SetClientWidth> ClientWidth{this};
  TProperty<int, TForm, &TForm::GetClientHeight, &TForm::SetClientHeight> ClientHeight{this};
  TProperty<int, TForm, &TForm::GetLeft, &TForm::SetLeft> Left{this};
  TProperty<int, TForm, &TForm::GetTop, &TForm::SetTop> Top{this};
  TProperty<int, TForm, &TForm::GetWidth, &TForm::SetWidth> Width{this};
  TProperty<int, TForm, &TForm::GetHeight, &TForm::SetHeight> Height{this};
  TProperty<TColor, TForm, &TForm::GetColor, &TForm::SetColor> Color{this};
  TProperty<std::string, TForm, &TForm::GetCaption, &TForm::SetCaption> Caption{this};
  // What the window shows, in words, for assistive technology: given beside
  // the caption, which stays the title. Where the window system names a
  // window by its caption alone (Win32), it is kept only.
  TProperty<std::string, TForm, &TForm::GetAccessibleName, &TForm::SetAccessibleName>
      AccessibleName{this};
  TProperty<bool, TForm, &TForm::GetDoubleBuffered, &TForm::SetDoubleBuffered> DoubleBuffered{this};
  // Normal or maximised; kept, and shown again, when the window leaves full screen.
  TProperty<TWindowState, TForm, &TForm::GetWindowState, &TForm::SetWindowState> WindowState{this};
  // The whole screen the window is on, without a frame; false returns to
  // the place, size and state (normal or maximised) the window had before.
  // Hiding the window leaves full screen the same way.
  TProperty<bool, TForm, &TForm::GetFullScreen, &TForm::SetFullScreen> FullScreen{this};
  TProperty<TBorderIcons, TForm, &TForm::GetBorderIcons, &TForm::SetBorderIcons> BorderIcons{this};

 private:
  // The window is made after the state it reads, and goes after the
  // canvas, whose repaint requests it carries. A control joins the list as
  // it is made, and leaves it as it goes.
  friend class TControl;
  void ShowAtItsSize(bool with_focus);

  TColor color_ = clBtnFace;
  std::string caption_;
  std::string accessible_name_;
  bool double_buffered_ = false;
  TBorderIcons border_icons_ = TBorderIcons() << biSystemMenu << biMinimize << biMaximize;
  std::vector<TControl*> controls_;
  const std::unique_ptr<platform::NativeWindow> window_;

 public:
  const std::unique_ptr<TFont> Font;
  const std::unique_ptr<TFormCanvas> Canvas;

  TNotifyEvent OnCreate;
  TNotifyEvent OnResize;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TCloseQueryEvent OnCloseQuery;

  // Runs OnCreate; the application calls it once the form is made.
  void DoCreate();

  // The form's window in the window system, for the backend.
  platform::NativeWindow& Native() const { return *window_; }
  // The controls on the form, in the order they were made.
  const std::vector<TControl*>& Controls() const { return controls_; }
};
