// For tests of keeping the screen awake on a bus of their own: whether the
// backend waits for a service's answer (and may act on it when it comes).
#pragma once

namespace platform {

bool ScreenSaverAnswerAwaited();

}  // namespace platform
