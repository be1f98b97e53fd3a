/*
 * Picks a window once, at construction, and keeps it for the destructor; without an active window
 * or a main form it stays null and nothing is handed back.
 */
#include "platform/window/DialogOwner.h"

#include "platform/window/Application.h"
#include "platform/window/Backend.h"

namespace platform {

DialogOwner::DialogOwner() : window_(ActiveWindow()) {
  if (!window_ && Application && Application->MainForm()) {
    window_ = WindowOf(*Application->MainForm());
  }
}

DialogOwner::~DialogOwner() {
  if (window_ && window_->Shown() && !ActiveWindow()) window_->TakeKeyboard();
}

}  // namespace platform
