/*
 * Messages funnel through ShowMessageBox, which decides at each call between the presenter kept in
 * one function-local static and the system's box.
 */
#include "platform/window/Dialogs.h"

#include <utility>

#include "platform/window/Application.h"
#include "platform/window/Backend.h"

namespace platform {
namespace {

MessageBoxPresenter& Presenter() {
  static MessageBoxPresenter presenter;
  return presenter;
}

}  // namespace

void SetMessageBoxPresenter(MessageBoxPresenter presenter) { Presenter() = std::move(presenter); }

void ShowMessageBox(TMessageKind kind, const std::string& text) {
  // With no Application the caption is empty, so a message can still be shown.
  const std::string caption = Application ? Application->Title() : std::string();
  if (Presenter()) {
    Presenter()(kind, caption, text);
  } else {
    ShowSystemMessageBox(kind, caption, text);
  }
}

}  // namespace platform

void ShowMessage(const std::string& Msg) {
  platform::ShowMessageBox(TMessageKind::Information, Msg);
}
