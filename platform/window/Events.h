// Event handler types of forms and controls, and the one place where an
// exception from a handler is caught: it is shown by the default error report
// and the program goes on. Exceptions never cross the window system's loop.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/pure/Object.h"
#include "platform/window/Codes.h"

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
// A key pressed, as a virtual-key code (below); before OnKeyPress, and also for
// keys that type no character. A handler that takes the key sets it to 0;
// a key it leaves goes on to the window system.
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key)>;

// The virtual-key codes of the keys the windows' rules name (vkShift,
// vkPrior for Page Up, vkNext for Page Down, vkEnd, vkHome, the arrows
// vkLeft … vkDown, vkF1 … vkF24), from platform/window/codes.json, which the
// page's script reads too. Every backend speaks them; the names keep clear
// of any window system's own.

namespace platform {

// Runs `handler` inside the error report boundary.
void Dispatch(const std::function<void()>& handler);

}  // namespace platform
