// The Win32 child window behind a control. Only the backend and its tests include this header.
#pragma once

#include <windows.h>

#include <string>

#include "platform/window/NativeControl.h"

namespace platform {

// A control's child window on its form's window: a static text, a push
// button or a trackbar. Implements all of NativeControl. Assistive
// technology names a control without text of its own by the static just
// before it in the z-order: a label stands there, before the control it is
// for, whatever the tab order.
class Win32Control : public NativeControl {
 public:
  Win32Control(TForm& form, ControlKind kind, ControlInput input);
  ~Win32Control() override;

  void Place(const ControlBounds& bounds) override;
  void Enable(bool enabled) override;
  void SetText(const std::string& caption) override;
  LogicalPixels CaptionWidthAt(const std::string& caption, int percent) override;
  void Condense(int percent) override;
  void NameFor(NativeControl* control) override;
  void ShowSlider(const SliderLook& look) override;

  HWND Handle() const { return hwnd_; }
  // What the control told its form's window: a button's notification, a
  // trackbar's scroll (every step that moved the thumb).
  void Command(WORD code);
  void Scrolled();
  SliderInput& Slider() const { return *input_.slider; }
  // A label's control, or none; the label placed just before it again.
  const Win32Control* Named() const { return named_; }
  void StandBeforeNamed() const;
  // The width of `text` in the control's font, in device pixels.
  int TextWidth(const std::wstring& text) const;

 private:
  // The form's font with its characters `percent` of their natural width
  // (GDI has whole pixels of average width only); nullptr at 100 or without a font.
  HFONT CondensedFont(int percent) const;

  const TForm& form_;
  const ControlKind kind_;
  const ControlInput input_;
  HWND hwnd_ = nullptr;
  const Win32Control* named_ = nullptr;
  // The narrower font of a caption that would not fit in the form's.
  HFONT condensed_font_ = nullptr;
};

// The child window of a control the backend made.
Win32Control& Win32ControlOf(const TControl& control);

}  // namespace platform
