// A form's box on the page: the page's events for it go through the shared
// rules of a form's input, and its canvas's surface is put on the page's
// canvas 1:1, one device pixel for each of the frame's pixels.
#include "platform/web/private/FormWindow.h"

#include <emscripten/emscripten.h>

#include <array>
#include <cstring>

#include "platform/pure/PixelBuffer.h"
#include "platform/web/private/ControlParts.h"
#include "platform/web/private/Page.h"
#include "platform/web/private/PageIds.h"
#include "platform/window/Backend.h"
#include "platform/window/Form.h"
#include "platform/window/FormAccess.h"
#include "platform/window/Keyboard.h"

namespace platform {
namespace {

// Each byte of a one-bit row as its eight pixels, R G B A each, in the
// colours of kOneBitColours.
using EightPixels = std::array<std::uint8_t, 32>;
const std::array<EightPixels, 256>& ExpansionTable() {
  static const std::array<EightPixels, 256> table = [] {
    std::array<EightPixels, 256> t{};
    for (int byte = 0; byte < 256; ++byte) {
      for (int bit = 0; bit < 8; ++bit) {
        const Pixel colour = kOneBitColours[(byte >> (7 - bit)) & 1];
        std::uint8_t* pixel = &t[byte][bit * 4];
        pixel[0] = static_cast<std::uint8_t>(colour >> 16);
        pixel[1] = static_cast<std::uint8_t>(colour >> 8);
        pixel[2] = static_cast<std::uint8_t>(colour);
        pixel[3] = 255;
      }
    }
    return t;
  }();
  return table;
}

void ExpandBitRow(const std::uint8_t* bits, int width, std::uint8_t* out) {
  const auto& table = ExpansionTable();
  const int whole = width / 8;
  for (int i = 0; i < whole; ++i) std::memcpy(out + i * 32, table[bits[i]].data(), 32);
  if (const int rest = width % 8)
    std::memcpy(out + whole * 32, table[bits[whole]].data(), rest * 4);
}

void ExpandColourRow(const PixelBuffer& pixels, int y, std::uint8_t* out) {
  for (int x = 0; x < pixels.Width(); ++x) {
    const Pixel p = pixels.PixelAt(x, y);
    out[x * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
    out[x * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
    out[x * 4 + 2] = static_cast<std::uint8_t>(p);
    out[x * 4 + 3] = 255;
  }
}

}  // namespace

FormWindow::FormWindow(TForm& form) : form_(form), id_(ondrava_form_create()), input_(form) {
  PageIds<FormWindow>::Add(id_, *this);
}

FormWindow::~FormWindow() {
  PageIds<FormWindow>::Remove(id_);
  ondrava_form_destroy(id_);
}

FormWindow* FormWindow::WithId(int id) { return PageIds<FormWindow>::Find(id); }

void FormWindow::Close() {
  input_.Close([this] { form_.Visible = false; });
}

void FormWindow::Paint() {
  form_.Canvas->RepaintDelivered();
  const TFormCanvas::Surface surface = form_.Canvas->CopySurface();
  if (!surface.pixels) {
    ondrava_form_clear(id_);
    return;
  }
  const PixelBuffer& pixels = *surface.pixels;
  const int width = pixels.Width();
  const int height = pixels.Height();
  rgba_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = rgba_.data() + static_cast<std::size_t>(y) * width * 4;
    if (const std::uint8_t* bits = pixels.BitRow(y)) {
      ExpandBitRow(bits, width, row);
    } else {
      ExpandColourRow(pixels, y, row);
    }
  }
  ondrava_form_put(id_, rgba_.data(), surface.x, surface.y, width, height);
}

int FormWindow::KeyboardControl() const {
  const ControlParts* had_it = ControlParts::WithId(ondrava_form_last_control(id_));
  const TControl* to = KeyboardOnActivation(form_, had_it ? &had_it->control : nullptr);
  return to ? FormAccess::Parts(*to).id : 0;
}

FormInput& InputOf(TForm& form) { return FormAccess::Window(form).Input(); }

}  // namespace platform

// The page's events, each through the form's input rules.
namespace {

template <class TAction>
void WithWindow(int id, TAction action) {
  if (platform::FormWindow* window = platform::FormWindow::WithId(id)) action(*window);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void ondrava_web_left_button(int form, int what, int inside) {
  WithWindow(form, [&](platform::FormWindow& window) {
    if (what == platform::PageLeftButton::down) window.Input().LeftButtonDown();
    if (what == platform::PageLeftButton::up) window.Input().LeftButtonUp(inside != 0);
    if (what == platform::PageLeftButton::doubleClick) window.Input().LeftButtonDoubleClick();
  });
}

// Whether the program took the key; one it leaves goes on to the browser.
EMSCRIPTEN_KEEPALIVE int ondrava_web_key_down(int form, int virtual_key, int repeated) {
  bool taken = false;
  WithWindow(form, [&](platform::FormWindow& window) {
    taken = window.Input().KeyDown(static_cast<std::uint16_t>(virtual_key), repeated != 0);
  });
  return taken ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void ondrava_web_character(int form, int character) {
  WithWindow(form, [&](platform::FormWindow& window) {
    window.Input().CharacterTyped(static_cast<char32_t>(character));
  });
}

EMSCRIPTEN_KEEPALIVE void ondrava_web_close(int form) {
  WithWindow(form, [&](platform::FormWindow& window) { window.Close(); });
}

// The client area's device pixels, while the form is shown.
EMSCRIPTEN_KEEPALIVE void ondrava_web_resized(int form, int width, int height) {
  WithWindow(form, [&](platform::FormWindow& window) {
    window.Input().Resized({platform::DevicePixels(width), platform::DevicePixels(height)});
  });
}

EMSCRIPTEN_KEEPALIVE void ondrava_web_paint(int form) {
  WithWindow(form, [&](platform::FormWindow& window) { window.Paint(); });
}

}  // extern "C"
