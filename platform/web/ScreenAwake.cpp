// Keeping the screen awake in the page: the browser's screen wake lock (page_wake.js).
#include "platform/web/private/Page.h"
#include "platform/window/Backend.h"

namespace platform {

void KeepScreenAwake(bool awake) { ondrava_screen_awake(awake ? 1 : 0); }

}  // namespace platform
