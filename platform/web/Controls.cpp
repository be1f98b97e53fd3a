// Controls as the page's own HTML controls: a label is a text, a button a
// <button> with its caption as its text, a slider an <input type="range">.
// The page tells a slider's keys, pointer and moves to the shared rules of
// its reports; the page's own keys for it are replaced by the program's
// steps (LineSize for the arrows, PageSize for Page Up and Down).
#include "platform/window/Controls.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <optional>

#include "platform/web/private/Page.h"
#include "platform/web/private/PageControl.h"
#include "platform/web/private/PageIds.h"
#include "platform/web/private/PageWindow.h"
#include "platform/window/Backend.h"
#include "platform/window/ButtonKeys.h"
#include "platform/window/Form.h"
#include "platform/window/Layout.h"

namespace platform {
namespace {

int KindOnThePage(ControlKind kind) {
  switch (kind) {
    case ControlKind::kButton:
      return PageControlKind::button;
    case ControlKind::kSlider:
      return PageControlKind::slider;
    case ControlKind::kLabel:
      break;
  }
  return PageControlKind::label;
}

}  // namespace

PageControl::PageControl(TForm& form, ControlKind kind, ControlInput input)
    : form_(PageWindow::Of(form).Id()),
      id_(ondrava_control_create(form_, KindOnThePage(kind))),
      input_(std::move(input)) {
  PageIds<PageControl>::Add(id_, *this);
}

PageControl::~PageControl() {
  PageIds<PageControl>::Remove(id_);
  ondrava_control_destroy(id_);
}

PageControl* PageControl::WithId(int id) { return PageIds<PageControl>::Find(id); }

PageControl& PageControlOf(const TControl& control) {
  return static_cast<PageControl&>(control.Native());
}

TControl* ControlWithId(const TForm& form, int id) {
  for (TControl* control : form.Controls()) {
    if (PageControlOf(*control).Id() == id) return control;
  }
  return nullptr;
}

std::unique_ptr<NativeControl> MakeNativeControl(TForm& form, ControlKind kind,
                                                 ControlInput input) {
  return std::make_unique<PageControl>(form, kind, std::move(input));
}

// In order: the page puts each after the one before.
void PageWindow::ChainTabOrder(const std::vector<TControl*>& ordered) {
  for (std::size_t k = 0; k < ordered.size(); ++k) {
    ondrava_control_set_tab_position(PageControlOf(*ordered[k]).Id(), static_cast<int>(k));
  }
}

void PageControl::Place(const ControlBounds& bounds) {
  ondrava_control_set_bounds(id_, bounds.left.Count(), bounds.top.Count(), bounds.width.Count(),
                             bounds.height.Count());
}

void PageControl::Enable(bool enabled) { ondrava_control_set_enabled(id_, enabled ? 1 : 0); }

void PageControl::SetText(const std::string& caption) {
  ondrava_control_set_text(id_, caption.c_str());
}

// The page condenses by a transform: exactly in proportion to the natural
// width, which is measured once per caption.
LogicalPixels PageControl::CaptionWidthAt(const std::string& caption, int percent) {
  if (measured_caption_ != caption) {
    natural_width_ = ondrava_text_width(form_, caption.c_str());
    measured_caption_ = caption;
  }
  return LogicalPixels((natural_width_ * percent + 99) / 100);
}

void PageControl::Condense(int percent) { ondrava_control_condense_text(id_, percent); }

void PageControl::NameFor(NativeControl* control) {
  if (control) ondrava_control_set_label_for(id_, static_cast<PageControl*>(control)->Id());
}

void PageControl::ShowSlider(const SliderLook& look) {
  ondrava_slider_set(id_, look.steps.min, look.steps.max, look.steps.position, look.frequency);
}

}  // namespace platform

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

platform::SliderInput* SliderWithId(int control) {
  const platform::PageControl* parts = platform::PageControl::WithId(control);
  return parts ? parts->Input().slider : nullptr;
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
  const platform::PageControl* parts = platform::PageControl::WithId(control);
  if (parts && parts->Input().clicked) parts->Input().clicked();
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
  platform::SliderInput* input = SliderWithId(control);
  const auto key = static_cast<std::uint16_t>(virtual_key);
  const std::optional<int> after =
      input ? platform::PositionAfterKey(key, input->Steps()) : std::nullopt;
  if (!after) return 0;
  if (!repeated) input->KeyDown(key);
  input->MoveTo(*after);
  return 1;
}

// What the slider did; the answer is whether the element may act on it.
EMSCRIPTEN_KEEPALIVE int ondrava_web_slider(int control, int event, int value, int repeated) {
  platform::SliderInput* input = SliderWithId(control);
  if (!input) return 0;
  switch (event) {
    case platform::PageSliderEvent::keyUp:
      input->KeyUp(static_cast<std::uint16_t>(value), repeated != 0);
      return 1;
    case platform::PageSliderEvent::pointerDown:
      return input->ButtonDown(ButtonOf(value)) ? 1 : 0;
    case platform::PageSliderEvent::pointerUp:
      // The element acts on the release after this answer.
      return input->ButtonUp(ButtonOf(value), [] {}) ? 1 : 0;
    case platform::PageSliderEvent::moved:
      // The element keeps no steps of the program's: its move goes the program's way.
      input->MoveTo(value);
      return 1;
    case platform::PageSliderEvent::focusLost:
      input->FocusLost();
      return 1;
  }
  return 1;
}

}  // extern "C"
