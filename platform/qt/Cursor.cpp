#include <QApplication>
#include <QCursor>

#include "platform/window/Backend.h"

namespace platform {

void ShowBusyCursor(bool busy) {
  if (!qApp) return;
  if (!busy) {
    QApplication::restoreOverrideCursor();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The work that follows returns to the event loop only at its end: a round
  // trip to the window system sends the cursor there now.
  [[maybe_unused]] const QPoint ignored = QCursor::pos();
}

}  // namespace platform
