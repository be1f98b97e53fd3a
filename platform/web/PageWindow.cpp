// A form's box on the page: the page's events for it go through the shared
// rules of a form's input, and its canvas's surface is shown on the page's
// canvas 1:1, one device pixel for each of the frame's pixels (GpuPresenter, PageGraphicsCard).
#include "platform/web/private/PageWindow.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <vector>

#include "platform/pure/Color.h"
#include "platform/web/private/Page.h"
#include "platform/web/private/PageControl.h"
#include "platform/web/private/PageIds.h"
#include "platform/window/Backend.h"
#include "platform/window/Form.h"
#include "platform/window/Keyboard.h"

namespace platform {

PageWindow::PageWindow(TForm& form)
    : form_(form),
      id_(ondrava_form_create()),
      input_(form),
      card_(id_),
      presenter_(card_, PageGraphicsCard::Forced()) {
  PageIds<PageWindow>::Add(id_, *this);
}

PageWindow::~PageWindow() {
  PageIds<PageWindow>::Remove(id_);
  ondrava_form_destroy(id_);
}

PageWindow* PageWindow::WithId(int id) { return PageIds<PageWindow>::Find(id); }

void PageWindow::Close() {
  input_.Close([this] { form_.Visible = false; });
}

void PageWindow::Paint() {
  form_.Canvas->RepaintDelivered();
  presenter_.Present(form_.Canvas->CopySurface(), Rgb(form_.Color));
}

std::uint32_t PageWindow::Rgb(TColor color) { return ColorToPixel(color) & 0xFFFFFFu; }

int PageWindow::KeyboardControl() const {
  const TControl* had_it = ControlWithId(form_, ondrava_form_last_control(id_));
  const TControl* to = KeyboardOnActivation(form_, had_it);
  return to ? PageControlOf(*to).Id() : 0;
}

}  // namespace platform

// The page's events, each through the form's input rules.
namespace {

template <class TAction>
void WithWindow(int id, TAction action) {
  if (platform::PageWindow* window = platform::PageWindow::WithId(id)) action(*window);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ondrava_web_left_button(int form, int what, int inside) {
  WithWindow(form, [&](platform::PageWindow& window) {
    if (what == platform::PageLeftButton::down) window.Input().LeftButtonDown();
    if (what == platform::PageLeftButton::up) window.Input().LeftButtonUp(inside != 0);
    if (what == platform::PageLeftButton::doubleClick) window.Input().LeftButtonDoubleClick();
  });
}

// Whether the program took the key; one it leaves goes on to the browser.
EMSCRIPTEN_KEEPALIVE int ondrava_web_key_down(int form, int virtual_key, int repeated) {
  bool taken = false;
  WithWindow(form, [&](platform::PageWindow& window) {
    taken = window.Input().KeyDown(static_cast<std::uint16_t>(virtual_key), repeated != 0);
  });
  return taken ? 1 : 0;
}

// Tab on the form, from the control `from` or the page's caption button
// `from_button` (−1 for neither) of `buttons`, which come after the
// controls: where the keyboard goes, a control's id, −1 − a caption
// button's index, or 0 for nowhere.
EMSCRIPTEN_KEEPALIVE int ondrava_web_tab(int form, int from, int from_button, int buttons,
                                         int backwards) {
  const platform::PageWindow* window = platform::PageWindow::WithId(form);
  if (!window) return 0;
  const std::vector<TControl*> stops = platform::TabStops(window->Form());
  const TControl* had_it = platform::ControlWithId(window->Form(), from);
  const auto control_at = had_it ? std::find(stops.begin(), stops.end(), had_it) : stops.end();
  const int count = static_cast<int>(stops.size());
  int at = -1;
  if (control_at != stops.end()) at = static_cast<int>(control_at - stops.begin());
  if (from_button >= 0 && from_button < buttons) at = count + from_button;
  const int to = platform::NextInRound(count + buttons, at, backwards != 0);
  if (to < 0) return 0;
  if (to < count) return platform::PageControlOf(*stops[to]).Id();
  return -1 - (to - count);
}

EMSCRIPTEN_KEEPALIVE void ondrava_web_character(int form, int character) {
  WithWindow(form, [&](platform::PageWindow& window) {
    window.Input().CharacterTyped(static_cast<char32_t>(character));
  });
}

EMSCRIPTEN_KEEPALIVE void ondrava_web_close(int form) {
  WithWindow(form, [&](platform::PageWindow& window) { window.Close(); });
}

// The client area's device pixels; FormInput passes on a shown window's change only.
EMSCRIPTEN_KEEPALIVE void ondrava_web_resized(int form, int width, int height) {
  WithWindow(form, [&](platform::PageWindow& window) {
    window.Input().Resized({platform::DevicePixels(width), platform::DevicePixels(height)});
  });
}

EMSCRIPTEN_KEEPALIVE void ondrava_web_paint(int form) {
  WithWindow(form, [&](platform::PageWindow& window) { window.Paint(); });
}

// What a measured present cost the page's thread, to the next task.
EMSCRIPTEN_KEEPALIVE void ondrava_web_presented(int form, double ms) {
  WithWindow(form, [&](platform::PageWindow& window) { window.Presenter().Measured(ms); });
}

EMSCRIPTEN_KEEPALIVE void ondrava_web_gl_lost(int form) {
  WithWindow(form, [&](platform::PageWindow& window) { window.Presenter().Lost(); });
}

EMSCRIPTEN_KEEPALIVE void ondrava_web_gl_restored(int form) {
  WithWindow(form, [&](platform::PageWindow& window) { window.Presenter().Restored(); });
}

}  // extern "C"
