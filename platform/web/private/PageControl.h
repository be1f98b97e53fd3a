// The page's control behind a TControl. Only the backend and its tests include this header.
#pragma once

#include <string>

#include "platform/window/NativeControl.h"

namespace platform {

// A control as the page's own HTML control, in its form's box: a label a
// text, a button a <button>, a slider an <input type="range">. Implements
// all of NativeControl; ticks show at every Frequency, below the slider,
// wherever TickMarks puts them.
class PageControl : public NativeControl {
 public:
  PageControl(TForm& form, ControlKind kind, ControlInput input);
  ~PageControl() override;

  void Place(const ControlBounds& bounds) override;
  void Enable(bool enabled) override;
  void SetText(const std::string& caption) override;
  LogicalPixels CaptionWidthAt(const std::string& caption, int percent) override;
  void Condense(int percent) override;
  void NameFor(NativeControl* control) override;
  void ShowSlider(const SliderLook& look) override;

  int Id() const { return id_; }
  const ControlInput& Input() const { return input_; }
  // The control with this page number, or none.
  static PageControl* WithId(int id);

 private:
  const int form_;
  const int id_;
  const ControlInput input_;
  // The caption's width as the page's font has it, for the caption measured.
  std::string measured_caption_;
  int natural_width_ = 0;
};

// The page's control of a control the backend made.
PageControl& PageControlOf(const TControl& control);
// The control on `form` with the page number `id`, or none.
TControl* ControlWithId(const TForm& form, int id);

}  // namespace platform
