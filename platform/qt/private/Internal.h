// What the Qt backend's sources share: the widgets behind forms and
// controls. Only platform sources and the backend's tests include this
// header.
#pragma once

#include "platform/qt/private/QtControl.h"
#include "platform/qt/private/QtWindow.h"

#include <cstdint>

class QWidget;

namespace platform {

// The virtual-key code of a Qt key; 0 for keys that no rule names.
std::uint16_t VirtualKeyOf(int qt_key);

// Before a window hides or goes: waits until the compositor has answered
// its last frame (FrameCallbacks.cpp). Only on Wayland.
void BeforeHiding(QWidget& widget);

}  // namespace platform
