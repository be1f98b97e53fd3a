#include "platform/window/Cursor.h"

#include <windows.h>

#include <atomic>

#include "platform/win32/private/Internal.h"

namespace {

std::atomic<int> busy{0};

// Sets the cursor now: the work that follows returns to the message loop
// only at its end, and windows ask for their cursor only when it moves.
void ShowCursorNow() { SetCursor(LoadCursorW(nullptr, busy > 0 ? IDC_WAIT : IDC_ARROW)); }

}  // namespace

namespace platform {
bool BusyCursorShown() { return busy > 0; }
}  // namespace platform

TBusyCursor::TBusyCursor() {
  ++busy;
  ShowCursorNow();
}

TBusyCursor::~TBusyCursor() {
  --busy;
  ShowCursorNow();
}
