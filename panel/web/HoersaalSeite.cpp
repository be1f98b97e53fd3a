// The lecture hall's way into the program for the page's script
// (hall_bridge.js): the state to send, and the state and clock to follow.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "panel/Hoersaal.h"
#include "platform/window/Events.h"

extern "C" {
void ondrava_hall_offer();
}

void HoersaalAnbieten() { ondrava_hall_offer(); }

extern "C" {

// The state as JSON, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ondrava_hall_state() {
  static std::string json;
  const THoersaalZustand z = HoersaalZustand();
  char text[200];
  std::snprintf(
      text, sizeof text,
      "{\"animation\":%d,\"frames\":%d,\"delay\":%d,\"mode\":%d,\"seed\":%u,\"frame\":%d}",
      z.Animation, z.Bildanzahl, z.Verzoegerung, static_cast<int>(z.Wiedergabe),
      static_cast<unsigned>(z.Zufall), z.Bild);
  json = text;
  return json.c_str();
}

// Whether the state was valid, and so followed.
EMSCRIPTEN_KEEPALIVE int ondrava_hall_follow(int animation, int frames, int delay, int mode,
                                             double seed, int frame) {
  if (!(seed >= 0 && seed <= 4294967295.0 && std::floor(seed) == seed)) return 0;
  THoersaalZustand z;
  z.Animation = animation;
  z.Bildanzahl = frames;
  z.Verzoegerung = delay;
  z.Wiedergabe = static_cast<THoersaalWiedergabe>(mode);
  z.Zufall = static_cast<std::uint32_t>(seed);
  z.Bild = frame;
  bool gefolgt = false;
  platform::Dispatch([&] { gefolgt = HoersaalFolgen(z); });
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

}  // extern "C"
