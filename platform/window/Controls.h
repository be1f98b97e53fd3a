// Controls on a form: labels, push buttons and sliders, placed by their
// bounds within the form's client area, in control units: the program's
// pixels at 96 dots per inch, scaled by the window's own density (Form.h).
// Where the mapped font is wider than the control, the caption is condensed
// to fit, down to 60 % (CaptionPercent in Layout.h). Handlers run inside the
// error report boundary.
#pragma once

#include <memory>
#include <string>

#include "platform/pure/Object.h"
#include "platform/pure/Property.h"
#include "platform/pure/Units.h"
#include "platform/window/Events.h"
#include "platform/window/SliderReports.h"

class TForm;
class TTrackBar;

namespace platform {
class NativeControl;
struct ControlInput;
enum class ControlKind { kLabel, kButton, kSlider };

// Where a control stands in its form's client area, in control units: the
// logical pixels of the form's screen (Qt's, the page's CSS pixels, 96 dots
// per inch scaled by the window's own density on Windows).
struct ControlBounds {
  LogicalPixels left{0}, top{0}, width{0}, height{0};
};
// The way a backend tells a slider what its control did.
SliderInput& InputOf(TTrackBar& bar);
}  // namespace platform

class TControl : public TObject {
 public:
  ~TControl() override;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  // The control's window in the window system, for the backend.
  platform::NativeControl& Native() const { return *native_; }
  TForm& ParentForm() const { return parent_; }
  // The word that the form's client area changed size or scale: the
  // control is placed and its caption fitted again.
  void ParentResized();

 private:
  int GetLeft() const;
  int GetTop() const;
  int GetWidth() const;
  int GetHeight() const;
  int GetTabOrder() const { return tab_order_; }
  void SetTabOrder(int value);
  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool value);

 public:
  TReadOnlyProperty<int, TControl, &TControl::GetLeft> Left{this};
  TReadOnlyProperty<int, TControl, &TControl::GetTop> Top{this};
  TReadOnlyProperty<int, TControl, &TControl::GetWidth> Width{this};
  TReadOnlyProperty<int, TControl, &TControl::GetHeight> Height{this};
  TProperty<int, TControl, &TControl::GetTabOrder, &TControl::SetTabOrder> TabOrder{this};
  // A control not enabled is shown greyed, takes no input and no focus.
  TProperty<bool, TControl, &TControl::GetEnabled, &TControl::SetEnabled> Enabled{this};

 protected:
  TControl(TForm& Parent, platform::ControlKind kind, platform::ControlInput input);
  void FitCaption();
  // A label's width, taken for its caption; its bounds keep the width given.
  void TakeWidth(int width);
  int BoundsWidth() const { return bounds_.width.Count(); }
  void ShowCaption(std::string caption);

  TForm& parent_;
  // The caption of a label or a button, as the control shows it.
  std::string caption_;

 private:
  // What a kind of control does more when the client area changed.
  virtual void ParentChanged() {}
  // What the control's own frame takes from its caption's width.
  virtual int CaptionMargin() const { return 0; }

  platform::ControlBounds Shown() const;

  std::unique_ptr<platform::NativeControl> native_;
  platform::ControlBounds bounds_;
  platform::LogicalPixels width_{0};
  int tab_order_ = -1;
  bool enabled_ = true;
};

class TLabel : public TControl {
 public:
  explicit TLabel(TForm& Parent);

 private:
  void ParentChanged() override { SetCaption(GetCaption()); }
  std::string GetCaption() const { return caption_; }
  void SetCaption(std::string value);
  TControl* GetFocusControl() const { return focus_control_; }
  void SetFocusControl(TControl* value);

  TControl* focus_control_ = nullptr;

 public:
  TProperty<std::string, TLabel, &TLabel::GetCaption, &TLabel::SetCaption> Caption{this};
  // The control the label is for: assistive technology names it by the
  // label's caption.
  TProperty<TControl*, TLabel, &TLabel::GetFocusControl, &TLabel::SetFocusControl> FocusControl{
      this};
};

class TButton : public TControl {
 public:
  explicit TButton(TForm& Parent);

 private:
  std::string GetCaption() const { return caption_; }
  void SetCaption(std::string value) { ShowCaption(std::move(value)); }
  // The window system's word that the button was clicked: OnClick, unless
  // the button is not enabled (whatever reached it, a test's click too).
  void Clicked();
  int CaptionMargin() const override;

 public:
  TProperty<std::string, TButton, &TButton::GetCaption, &TButton::SetCaption> Caption{this};
  TNotifyEvent OnClick;
};

enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };

namespace platform {
// A slider as the program set it: range, position, steps and ticks.
struct SliderLook {
  SliderSteps steps;
  int frequency = kNewSliderFrequency;
  TTickMark tick_marks = tmBottomRight;
};
}  // namespace platform

// A horizontal slider. It reports every step the user makes (dragging, keys,
// clicks beside the thumb) and once more when the key or mouse button is
// released; a position set by the program is reported only when it changes.
class TTrackBar : public TControl {
 public:
  explicit TTrackBar(TForm& Parent);

 private:
  int GetMin() const;
  void SetMin(int value);
  int GetMax() const;
  void SetMax(int value);
  int GetPosition() const;
  void SetPosition(int value);
  int GetFrequency() const;
  void SetFrequency(int value);
  int GetLineSize() const;
  void SetLineSize(int value);
  int GetPageSize() const;
  void SetPageSize(int value);
  TTickMark GetTickMarks() const;
  void SetTickMarks(TTickMark value);

 public:
  TProperty<int, TTrackBar, &TTrackBar::GetMin, &TTrackBar::SetMin> Min{this};
  TProperty<int, TTrackBar, &TTrackBar::GetMax, &TTrackBar::SetMax> Max{this};
  TProperty<int, TTrackBar, &TTrackBar::GetPosition, &TTrackBar::SetPosition> Position{this};
  TProperty<int, TTrackBar, &TTrackBar::GetFrequency, &TTrackBar::SetFrequency> Frequency{this};
  TProperty<int, TTrackBar, &TTrackBar::GetLineSize, &TTrackBar::SetLineSize> LineSize{this};
  TProperty<int, TTrackBar, &TTrackBar::GetPageSize, &TTrackBar::SetPageSize> PageSize{this};
  TProperty<TTickMark, TTrackBar, &TTrackBar::GetTickMarks, &TTrackBar::SetTickMarks> TickMarks{
      this};
  TNotifyEvent OnChange;

 private:
  friend class platform::SliderInput;
  friend platform::SliderInput& platform::InputOf(TTrackBar& bar);
  void Report();
  void Show();
  platform::SliderLook look_;
  platform::SliderInput input_{*this};
};
