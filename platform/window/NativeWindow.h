// A form's top-level window in the window system: what a backend
// implements for a TForm, and nothing more. The form's state and rules
// stand in window/Form.cpp and its input's in window/FormInput.cpp; the
// backend carries out what they decide, reads what the system measured and
// delivers the system's events into FormInput. Units as Form.h gives them.
// Only platform sources and their tests include this header.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/pure/Color.h"
#include "platform/pure/Units.h"
#include "platform/window/Form.h"

class TControl;

namespace platform {

class FormInput;

class NativeWindow {
 public:
  NativeWindow() = default;
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;
  virtual ~NativeWindow() = default;

  // The rules of the form's own input that the window follows.
  virtual FormInput& Input() = 0;

  // Makes the window visible and brings it to the front, with the keyboard
  // or leaving it where it is.
  virtual void Show(bool with_focus) = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  // Asks the window to close, the way the user's close goes.
  virtual void Close() = 0;
  // The form goes: its canvas still lives, its handlers no longer run.
  virtual void Going() {}

  // The client area in device pixels; set, in the units Form.h gives (the
  // page's CSS pixels, a desktop's device pixels).
  virtual DevicePixels ClientWidth() const = 0;
  virtual DevicePixels ClientHeight() const = 0;
  virtual void SetClientWidth(int value) = 0;
  virtual void SetClientHeight(int value) = 0;
  // The frame in desktop units: logical pixels, one scale for every window.
  virtual LogicalPixels Left() const = 0;
  virtual LogicalPixels Top() const = 0;
  virtual LogicalPixels Width() const = 0;
  virtual LogicalPixels Height() const = 0;
  virtual void SetLeft(LogicalPixels value) = 0;
  virtual void SetTop(LogicalPixels value) = 0;
  virtual void SetWidth(LogicalPixels value) = 0;
  virtual void SetHeight(LogicalPixels value) = 0;

  virtual TWindowState WindowState() const = 0;
  virtual void SetWindowState(TWindowState state) = 0;
  // Full screen as the program last asked for it.
  virtual bool FullScreen() const = 0;
  virtual void SetFullScreen(bool value) = 0;
  // A window that hid in full screen leaves it, to the place, size and
  // state it had before, without being seen (FormInput::Hidden).
  virtual void LeaveFullScreenUnseen() = 0;

  // The background the client area shows where no frame is.
  virtual void ShowColor(TColor color) = 0;
  virtual void ShowBorderIcons(TBorderIcons icons) = 0;
  // The window's title.
  virtual void SetCaption(const std::string& caption) = 0;
  // The name assistive technology gives the window (caption and what it
  // shows), and the name of the part that shows it (what it shows alone, or
  // the caption); a window system that names windows by their titles alone
  // keeps neither.
  virtual void Name(const std::string& name, const std::string& shown) = 0;

  // Thread-safe: asks the window's thread to repaint the client area; false
  // when the request could not be made.
  virtual bool PostRepaint() = 0;
  // The canvas is made: where the window prepares frames ahead of their
  // showing, it asks the canvas for them.
  virtual void CanvasMade(TFormCanvas&) {}

  // The client area's width in control units, for a label's sizing.
  virtual LogicalPixels ClientWidthForControls() const = 0;
  // A control was made on the form.
  virtual void ControlsChanged() {}
  // Makes Tab go round `ordered` (InTabOrder's answer), and only them.
  virtual void ChainTabOrder(const std::vector<TControl*>& ordered) = 0;
};

// The window of a new form, hidden.
std::unique_ptr<NativeWindow> MakeNativeWindow(TForm& form);

}  // namespace platform
