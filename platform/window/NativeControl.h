// A control's window in the window system: what a backend implements for a
// label, a button and a slider, and nothing more. The state and the rules
// stand in window/Controls.cpp (bounds, caption and its condensing,
// enabled, slider range, steps and position, tab order); the backend carries
// out what they decide and tells them what its control did. Only platform
// sources and their tests include this header.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/window/Controls.h"
#include "platform/window/SliderReports.h"

namespace platform {

// The way back into the shared rules: a button's click, a slider's input.
struct ControlInput {
  std::function<void()> clicked;
  SliderInput* slider = nullptr;
};

class NativeControl {
 public:
  NativeControl() = default;
  NativeControl(const NativeControl&) = delete;
  NativeControl& operator=(const NativeControl&) = delete;
  virtual ~NativeControl() = default;

  // The window at `bounds`, in control units.
  virtual void Place(const ControlBounds& bounds) = 0;
  // Shown enabled, or greyed and without input.
  virtual void Enable(bool enabled) = 0;
  // The caption a label or a button shows, as the font has it.
  virtual void SetText(const std::string& caption) = 0;
  // The caption's width in control units, in the form's font condensed to
  // `percent` of its natural width (100: as the font is).
  virtual LogicalPixels CaptionWidthAt(const std::string& caption, int percent) = 0;
  // Shows the caption so condensed.
  virtual void Condense(int percent) = 0;
  // A label: the control it names for assistive technology, or none.
  virtual void NameFor(NativeControl* control) = 0;
  // A slider: shows the program's range, position, steps and ticks. The
  // shared rules report the program's changes; a backend reports only what
  // the user did.
  virtual void ShowSlider(const SliderLook& look) = 0;
};

// A new control's window on `form`, shown, in the form's font.
std::unique_ptr<NativeControl> MakeNativeControl(TForm& form, ControlKind kind, ControlInput input);

}  // namespace platform
