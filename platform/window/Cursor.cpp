// The wait cursor's one rule: it is on show while any TBusyCursor lives,
// however they nest; the backend is told only when that changes.
#include "platform/window/Cursor.h"

#include <atomic>

#include "platform/window/Backend.h"

namespace {

std::atomic<int> busy{0};

}  // namespace

namespace platform {

bool BusyCursorShown() { return busy.load() > 0; }

}  // namespace platform

TBusyCursor::TBusyCursor() {
  if (busy.fetch_add(1) == 0) platform::ShowBusyCursor(true);
}

TBusyCursor::~TBusyCursor() {
  if (busy.fetch_sub(1) == 1) platform::ShowBusyCursor(false);
}
