#include "platform/window/Cursor.h"

#include <QApplication>
#include <QCursor>

TBusyCursor::TBusyCursor() {
  if (!qApp) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The work that follows returns to the event loop only at its end: a round
  // trip to the window system sends the cursor there now.
  [[maybe_unused]] const QPoint ignored = QCursor::pos();
}

TBusyCursor::~TBusyCursor() {
  if (qApp) QApplication::restoreOverrideCursor();
}
