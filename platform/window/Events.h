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
// keys that type no character. A handler that takes the key sets it to 0;
// a key it leaves goes on to the window system.
using TKeyEvent = std::function<void(TObject* Sender, std::uint16_t& Key)>;

// The virtual-key codes of the keys the windows' rules name. Every backend
// speaks them; the names keep clear of any window system's own.
inline constexpr std::uint16_t vkShift = 0x10;
inline constexpr std::uint16_t vkPrior = 0x21;  // Page Up
inline constexpr std::uint16_t vkNext = 0x22;   // Page Down
inline constexpr std::uint16_t vkEnd = 0x23;
inline constexpr std::uint16_t vkHome = 0x24;
inline constexpr std::uint16_t vkLeft = 0x25;
inline constexpr std::uint16_t vkUp = 0x26;
inline constexpr std::uint16_t vkRight = 0x27;
inline constexpr std::uint16_t vkDown = 0x28;
inline constexpr std::uint16_t vkF1 = 0x70;
inline constexpr std::uint16_t vkF4 = 0x73;
inline constexpr std::uint16_t vkF11 = 0x7A;
inline constexpr std::uint16_t vkF24 = 0x87;

namespace platform {

// Runs `handler` inside the error report boundary.
void Dispatch(const std::function<void()>& handler);

}  // namespace platform
