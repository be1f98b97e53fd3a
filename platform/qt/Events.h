// Event handler types of forms and controls, and the one place where an
// exception from a handler is caught: it is shown by the default error report
// and the program goes on. Exceptions never cross the window system's loop.
#pragma once

#include <functional>

#include "platform/pure/Object.h"

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;

namespace platform {

// Runs `handler` inside the error report boundary.
void Dispatch(const std::function<void()>& handler);

}  // namespace platform
