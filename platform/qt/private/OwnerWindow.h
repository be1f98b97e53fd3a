// The Qt window a box opens over (DialogOwner.h). Only platform sources
// include this header.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/window/DialogOwner.h"

namespace platform {

class QtOwnerWindow : public OwnerWindow {
 public:
  explicit QtOwnerWindow(QWidget* widget) : widget_(widget) {}
  bool Shown() const override { return widget_ && widget_->isVisible(); }
  // The window manager, if there is one, decides; Qt cannot tell whether another program has it.
  void TakeKeyboard() override { widget_->activateWindow(); }
  QWidget* Widget() const { return widget_; }

 private:
  QPointer<QWidget> widget_;
};

// The widget to open the box over, or null.
inline QWidget* OwnerWidget(const DialogOwner& owner) {
  return owner.Window() ? static_cast<QtOwnerWindow*>(owner.Window())->Widget() : nullptr;
}

}  // namespace platform
