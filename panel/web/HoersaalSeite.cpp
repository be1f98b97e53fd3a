// The lecture hall's way into the program for the page's script
// (hall_bridge.js): one THoersaalZustand in the program's memory, whose
// fields the script reads and writes by the names and places given here,
// the state to say, the state and clock to follow, and leaving.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "panel/Hoersaal.h"
#include "platform/window/Events.h"

extern "C" {
void ondrava_hall_offer();
}

void HoersaalAnbieten() { ondrava_hall_offer(); }

namespace {

THoersaalZustand zustand_der_seite;

// Each field by the name the hall's messages give it; every one 32 bits wide.
struct TFeld {
  const char* name;
  std::size_t stelle;
  bool ohne_vorzeichen;
};
constexpr TFeld kFelder[] = {
    {"animation", offsetof(THoersaalZustand, Animation), false},
    {"frames", offsetof(THoersaalZustand, Bildanzahl), false},
    {"delay", offsetof(THoersaalZustand, Verzoegerung), false},
    {"mode", offsetof(THoersaalZustand, Wiedergabe), false},
    {"seed", offsetof(THoersaalZustand, Zufall), true},
    {"frame", offsetof(THoersaalZustand, Bild), false},
};
static_assert(sizeof(THoersaalZustand) == 6 * 4, "six fields of 32 bits");

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE THoersaalZustand* ondrava_hall_zustand() { return &zustand_der_seite; }

// The fields as JSON: {"animation": {"at": 0, "unsigned": false}, …}.
EMSCRIPTEN_KEEPALIVE const char* ondrava_hall_felder() {
  static const std::string json = [] {
    std::string text = "{";
    for (const TFeld& feld : kFelder) {
      if (text.size() > 1) text += ",";
      text += std::string("\"") + feld.name + "\":{\"at\":" + std::to_string(feld.stelle) +
              ",\"unsigned\":" + (feld.ohne_vorzeichen ? "true" : "false") + "}";
    }
    return text + "}";
  }();
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE void ondrava_hall_lesen() { zustand_der_seite = HoersaalZustand(); }

// Whether the state written there was valid, and so followed.
EMSCRIPTEN_KEEPALIVE int ondrava_hall_folgen() {
  bool gefolgt = false;
  platform::Dispatch([&] { gefolgt = HoersaalFolgen(zustand_der_seite); });
  return gefolgt ? 1 : 0;
}

// The leading page's time of day less this one's, in ms; not a number for
// this page's own clock again.
EMSCRIPTEN_KEEPALIVE void ondrava_hall_clock(double offset_ms) {
  platform::Dispatch([&] {
    if (std::isfinite(offset_ms)) {
      HoersaalUhr(static_cast<std::int64_t>(std::llround(offset_ms * 1000)));
    } else {
      HoersaalUhr(std::nullopt);
    }
  });
}

EMSCRIPTEN_KEEPALIVE void ondrava_hall_controls(int enabled) {
  platform::Dispatch([&] { HoersaalBedienbar(enabled != 0); });
}

EMSCRIPTEN_KEEPALIVE void ondrava_hall_verlassen() {
  platform::Dispatch([] { HoersaalVerlassen(); });
}

}  // extern "C"
