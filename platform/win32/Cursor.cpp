#include <windows.h>

#include "platform/window/Backend.h"

namespace platform {

// Sets the cursor now: the work that follows returns to the message loop
// only at its end, and windows ask for their cursor only when it moves.
void ShowBusyCursor(bool busy) { SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW)); }

}  // namespace platform
