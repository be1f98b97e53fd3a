// The lecture hall's way into the program for the page's script
// (hall_page.mjs, through platform::OfferToPage): one THoersaalZustand
// whose fields the script reads and writes by the names the hall's messages
// give them, the state to say, the state and clock to follow, and leaving.
#include "panel/HoersaalSeite.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "panel/Hoersaal.h"
#include "platform/window/PageOffer.h"

namespace {

THoersaalZustand zustand_der_seite;
static_assert(sizeof(THoersaalZustand) == 6 * 4, "six fields of 32 bits");

// Whether the state written there was valid, and so followed.
double Folgen(double) { return HoersaalFolgen(zustand_der_seite) ? 1 : 0; }

// The leading page's time of day less this one's, in ms; not a number for
// this page's own clock again.
double Uhr(double versatz_ms) {
  if (std::isfinite(versatz_ms)) {
    HoersaalUhr(static_cast<std::int64_t>(std::llround(versatz_ms * 1000)));
  } else {
    HoersaalUhr(std::nullopt);
  }
  return 0;
}

}  // namespace

void HoersaalAnbieten() {
  THoersaalZustand& z = zustand_der_seite;
  platform::OfferToPage({
      {{"animation", &z.Animation, false},
       {"frames", &z.Bildanzahl, false},
       {"delay", &z.Verzoegerung, false},
       {"mode", &z.Wiedergabe, false},
       {"seed", &z.Zufall, true},
       {"frame", &z.Bild, false}},
      [] { zustand_der_seite = HoersaalZustand(); },
      {{"follow", Folgen},
       {"clock", Uhr},
       {"controls",
        [](double bedienbar) {
          HoersaalBedienbar(bedienbar != 0);
          return 0.0;
        }},
       {"leave",
        [](double) {
          HoersaalVerlassen();
          return 0.0;
        }}},
  });
}
