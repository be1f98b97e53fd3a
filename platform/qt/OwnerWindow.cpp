/*
 * Wraps a Qt widget as the owner for dialogs: the application's active window, null if there is
 * none, or a given form's window.
 */
#include "platform/qt/private/OwnerWindow.h"

#include <QApplication>

#include "platform/qt/private/Internal.h"
#include "platform/window/Backend.h"

namespace platform {

std::unique_ptr<OwnerWindow> ActiveWindow() {
  QWidget* active = QApplication::activeWindow();
  if (!active) return nullptr;
  return std::make_unique<QtOwnerWindow>(active);
}

std::unique_ptr<OwnerWindow> WindowOf(TForm& form) {
  return std::make_unique<QtOwnerWindow>(&QtWindow::Of(form));
}

}  // namespace platform
