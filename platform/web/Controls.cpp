// Controls as the page's own HTML controls: a label is a text, a button a
// <button> with its caption as its text, a slider an <input type="range">.
// The page tells a slider's keys, pointer and moves to the shared rules of
// its reports; the page's own keys for it are replaced by the program's
// steps (LineSize for the arrows, PageSize for Page Up and Down).
#include "platform/window/Controls.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <optional>

#include "platform/web/private/ControlParts.h"
#include "platform/web/private/FormWindow.h"
#include "platform/web/private/Page.h"
#include "platform/web/private/PageIds.h"
#include "platform/window/Backend.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/FormAccess.h"
#include "platform/window/Layout.h"

namespace platform {
namespace {

int FormId(const TForm& form) { return FormAccess::Window(form).Id(); }

}  // namespace

ControlParts::ControlParts(TControl& owner, int form, int kind)
    : control(owner), id(ondrava_control_create(form, kind)) {
  PageIds<ControlParts>::Add(id, *this);
}

ControlParts::~ControlParts() {
  PageIds<ControlParts>::Remove(id);
  ondrava_control_destroy(id);
}

ControlParts* ControlParts::WithId(int id) { return PageIds<ControlParts>::Find(id); }

// In order: the page puts each after the one before.
void ChainTabOrder(TForm&, const std::vector<TControl*>& ordered) {
  for (std::size_t k = 0; k < ordered.size(); ++k) {
    ondrava_control_set_tab_position(FormAccess::Parts(*ordered[k]).id, static_cast<int>(k));
  }
}

}  // namespace platform

namespace {

std::unique_ptr<platform::ControlParts> Make(TControl& owner, TForm& parent, int kind) {
  return std::make_unique<platform::ControlParts>(owner, platform::FormId(parent), kind);
}

void ShowSlider(const platform::ControlParts& parts) {
  ondrava_slider_set(parts.id, parts.slider.min, parts.slider.max, parts.slider.position,
                     parts.frequency);
}

}  // namespace

TControl::TControl(TForm& Parent, std::unique_ptr<platform::ControlParts> parts)
    : parent_(Parent), parts_(std::move(parts)) {
  platform::FormAccess::Adopt(*this);
}

TControl::~TControl() { platform::FormAccess::Release(*this); }

TLabel::TLabel(TForm& Parent)
    : TControl(Parent, Make(*this, Parent, platform::PageControlKind::label)) {}

void TLabel::SetFocusControl(TControl* value) {
  focus_control_ = value;
  if (value) ondrava_control_set_label_for(Parts().id, platform::FormAccess::Parts(*value).id);
}

namespace platform {

void PlaceControl(TControl& control, const ControlBounds& bounds) {
  ondrava_control_set_bounds(FormAccess::Parts(control).id, bounds.left.Count(), bounds.top.Count(),
                             bounds.width.Count(), bounds.height.Count());
}

void EnableControl(TControl& control, bool enabled) {
  ondrava_control_set_enabled(FormAccess::Parts(control).id, enabled ? 1 : 0);
}

void SetControlText(TControl& control, const std::string& caption) {
  ondrava_control_set_text(FormAccess::Parts(control).id, caption.c_str());
}

// The caption's natural width, measured once for the condensing too.
int LabelCaptionWidth(const TLabel& label, const std::string& caption) {
  return CaptionWidthAt(label, caption, 100);
}

// The page condenses by a transform: exactly in proportion to the natural
// width, which is measured once per caption.
int CaptionWidthAt(const TControl& control, const std::string& caption, int percent) {
  ControlParts& parts = FormAccess::Parts(control);
  if (parts.measured_caption != caption) {
    parts.natural_width = ondrava_text_width(FormId(FormAccess::Parent(control)), caption.c_str());
    parts.measured_caption = caption;
  }
  return (parts.natural_width * percent + 99) / 100;
}

void CondenseCaption(TControl& control, int percent) {
  ondrava_control_condense_text(FormAccess::Parts(control).id, percent);
}

// The client area in CSS pixels, the controls' units.
int ClientWidthForControls(const TForm& form) {
  return PageFormCss(FormId(form), PageFormValue::clientWidth).Count();
}

}  // namespace platform

TButton::TButton(TForm& Parent)
    : TControl(Parent, Make(*this, Parent, platform::PageControlKind::button)) {}

TTrackBar::TTrackBar(TForm& Parent)
    : TControl(Parent, Make(*this, Parent, platform::PageControlKind::slider)) {
  ShowSlider(Parts());
}

int TTrackBar::GetMin() const { return Parts().slider.min; }
void TTrackBar::SetMin(int value) {
  Parts().slider.min = value;
  Parts().slider.max = std::max(Parts().slider.max, value);
  SetPosition(Parts().slider.position);
}
int TTrackBar::GetMax() const { return Parts().slider.max; }
void TTrackBar::SetMax(int value) {
  Parts().slider.max = value;
  Parts().slider.min = std::min(Parts().slider.min, value);
  SetPosition(Parts().slider.position);
}
int TTrackBar::GetPosition() const { return Parts().slider.position; }
// A position set by the program goes through the same report rule as the user's moves.
void TTrackBar::SetPosition(int value) {
  platform::ControlParts& parts = Parts();
  parts.slider.position = platform::WithinRange(value, parts.slider);
  ShowSlider(parts);
  platform::InputOf(*this).Moved(parts.slider.position);
}
int TTrackBar::GetFrequency() const { return Parts().frequency; }
void TTrackBar::SetFrequency(int value) {
  Parts().frequency = value;
  ShowSlider(Parts());
}
int TTrackBar::GetLineSize() const { return Parts().slider.line_size; }
void TTrackBar::SetLineSize(int value) { Parts().slider.line_size = value; }
int TTrackBar::GetPageSize() const { return Parts().slider.page_size; }
void TTrackBar::SetPageSize(int value) { Parts().slider.page_size = value; }
void TTrackBar::SetTickMarks(TTickMark value) { tick_marks_ = value; }

// The page's events for controls.
namespace {

// A pointer's button as the DOM numbers it.
platform::MouseButton ButtonOf(int dom_button) {
  switch (dom_button) {
    case 0:
      return platform::MouseButton::kLeft;
    case 1:
      return platform::MouseButton::kMiddle;
    case 2:
      return platform::MouseButton::kRight;
    default:
      return platform::MouseButton::kOther;
  }
}

int PageAnswer(platform::ButtonKey answer) {
  switch (answer) {
    case platform::ButtonKey::kPress:
      return platform::PageButtonKey::press;
    case platform::ButtonKey::kIgnore:
      return platform::PageButtonKey::ignore;
    case platform::ButtonKey::kControlsOwn:
      break;
  }
  return platform::PageButtonKey::controlsOwn;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ondrava_web_button_clicked(int control) {
  platform::ControlParts* parts = platform::ControlParts::WithId(control);
  if (!parts) return;
  platform::FormAccess::Clicked(static_cast<TButton&>(parts->control));
}

// What a key pressed on a focused button does (a PageButtonKey).
EMSCRIPTEN_KEEPALIVE int ondrava_web_button_key(int virtual_key, int repeated) {
  return PageAnswer(
      platform::OnFocusedButton(static_cast<std::uint16_t>(virtual_key), repeated != 0));
}

// A key pressed on a slider: one of its own moves the thumb by the program's
// steps, as the program's own move, and the answer 1 keeps the element from
// acting on it; another key is the page's (0).
EMSCRIPTEN_KEEPALIVE int ondrava_web_slider_key_down(int control, int virtual_key, int repeated) {
  platform::ControlParts* parts = platform::ControlParts::WithId(control);
  const auto key = static_cast<std::uint16_t>(virtual_key);
  const std::optional<int> after =
      parts ? platform::PositionAfterKey(key, parts->slider) : std::nullopt;
  if (!after) return 0;
  auto& bar = static_cast<TTrackBar&>(parts->control);
  if (!repeated) platform::InputOf(bar).KeyDown(key);
  bar.Position = *after;
  return 1;
}

// What the slider did; the answer is whether the element may act on it.
EMSCRIPTEN_KEEPALIVE int ondrava_web_slider(int control, int event, int value, int repeated) {
  platform::ControlParts* parts = platform::ControlParts::WithId(control);
  if (!parts) return 0;
  platform::SliderInput& input = platform::InputOf(static_cast<TTrackBar&>(parts->control));
  switch (event) {
    case platform::PageSliderEvent::keyUp:
      input.KeyUp(static_cast<std::uint16_t>(value), repeated != 0);
      return 1;
    case platform::PageSliderEvent::pointerDown:
      return input.ButtonDown(ButtonOf(value)) ? 1 : 0;
    case platform::PageSliderEvent::pointerUp:
      // The element acts on the release after this answer.
      return input.ButtonUp(ButtonOf(value), [] {}) ? 1 : 0;
    case platform::PageSliderEvent::moved:
      // The user's move goes the way of the program's (TTrackBar::SetPosition).
      static_cast<TTrackBar&>(parts->control).Position = value;
      return 1;
    case platform::PageSliderEvent::focusLost:
      input.FocusLost();
      return 1;
  }
  return 1;
}

}  // extern "C"
