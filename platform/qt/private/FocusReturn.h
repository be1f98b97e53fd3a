// Gives the keyboard back, when a modal dialog closes, to the window that had
// it when the dialog opened: without a window manager it would go nowhere.
// Between two dialogs no window may have it yet: then the main window gets it.
// Only platform sources include this header.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "platform/qt/private/Internal.h"
#include "platform/window/Application.h"

namespace platform {

class FocusReturn {
 public:
  FocusReturn() : window_(QApplication::activeWindow()) {
    if (!window_ && Application && Application->MainForm()) {
      window_ = &FormAccess::Window(*Application->MainForm());
    }
  }
  FocusReturn(const FocusReturn&) = delete;
  FocusReturn& operator=(const FocusReturn&) = delete;
  ~FocusReturn() {
    if (window_ && window_->isVisible()) window_->activateWindow();
  }
  // The window to open the dialog over, or null.
  QWidget* Window() const { return window_; }

 private:
  QPointer<QWidget> window_;
};

}  // namespace platform
