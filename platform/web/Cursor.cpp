// The wait cursor over the page. Work in the page holds its one thread, so
// the browser shows the cursor only where it gets to draw before the work.
#include "platform/web/private/Page.h"
#include "platform/window/Backend.h"

namespace platform {

void ShowBusyCursor(bool busy) { ondrava_busy(busy ? 1 : 0); }

}  // namespace platform
