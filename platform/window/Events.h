// Event handler types of forms and controls, and the one place where an
// exception from a handler is caught: it is shown by the default error report
// and the program goes on. Exceptions never cross the window system's loop.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/pure/Object.h"

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
// A key pressed, as a virtual-key code (below); before OnKeyPress, and also for
// keys that type no character.
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key)>;

// The virtual-key codes the program asks for.
inline constexpr std::uint16_t vkF11 = 0x7A;

namespace platform {

// Runs `handler` inside the error report boundary.
void Dispatch(const std::function<void()>& handler);

}  // namespace platform
