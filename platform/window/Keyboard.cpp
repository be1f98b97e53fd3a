/*
 * Picks keyboard stops from InTabOrder's list, passing over disabled controls, and works out the
 * step round them by index alone.
 */
#include "platform/window/Keyboard.h"

#include <algorithm>

#include "platform/window/Controls.h"
#include "platform/window/Form.h"
#include "platform/window/Layout.h"

namespace platform {

bool FormIsAStopOfItsOwn(TForm& form) { return form.Controls().empty(); }

TControl* KeyboardOnActivation(TForm& form, const TControl* had_it) {
  const std::vector<TControl*> stops = InTabOrder(form.Controls());
  const auto still_there = std::find(stops.begin(), stops.end(), had_it);
  // `had_it` is dereferenced only once found among the stops, so a control already destroyed is
  // merely compared.
  if (had_it && still_there != stops.end() && had_it->Enabled) return *still_there;
  const auto first = std::find_if(stops.begin(), stops.end(),
                                  [](const TControl* control) -> bool { return control->Enabled; });
  return first != stops.end() ? *first : nullptr;
}

std::vector<TControl*> TabStops(TForm& form) {
  std::vector<TControl*> stops = InTabOrder(form.Controls());
  std::erase_if(stops, [](const TControl* control) { return !control->Enabled; });
  return stops;
}

int NextInRound(int count, int at, bool backwards) {
  if (count <= 0) return -1;
  if (at < 0 || at >= count) return backwards ? count - 1 : 0;
  // Backwards adds count - 1 rather than taking 1 off, which keeps the remainder from going
  // negative: of 3 stops, 0 goes to (0 + 2) % 3 = 2.
  return (at + (backwards ? count - 1 : 1)) % count;
}

}  // namespace platform
