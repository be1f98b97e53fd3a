// Qt's keys as the virtual-key codes that the windows' rules speak.
#include <Qt>

#include "platform/qt/private/Internal.h"
#include "platform/window/Events.h"

namespace platform {

// A key without an entry gives 0, which QtWindow::keyPressEvent hands to KeyDown like a code;
// typed characters go on separately, from the event's text.
std::uint16_t VirtualKeyOf(int qt_key) {
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) {
    // Both sets number the function keys without gaps, so the distance from F1 carries over: F5
    // gives vkF1 + 4.
    return static_cast<std::uint16_t>(vkF1 + (qt_key - Qt::Key_F1));
  }
  switch (qt_key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vkReturn;
    case Qt::Key_Space:
      return vkSpace;
    case Qt::Key_Shift:
      return vkShift;
    case Qt::Key_PageUp:
      return vkPrior;
    case Qt::Key_PageDown:
      return vkNext;
    case Qt::Key_End:
      return vkEnd;
    case Qt::Key_Home:
      return vkHome;
    case Qt::Key_Left:
      return vkLeft;
    case Qt::Key_Up:
      return vkUp;
    case Qt::Key_Right:
      return vkRight;
    case Qt::Key_Down:
      return vkDown;
    default:
      return 0;
  }
}

}  // namespace platform
