/*
 * Shows message boxes, through a presenter if one is set and otherwise as a modal QMessageBox.
 * ShowMessage goes through ShowMessageBox, which takes the caption from the application's title,
 * or leaves it empty without an application.
 */
#include "platform/qt/Dialogs.h"

#include <QMessageBox>
#include <utility>

#include "platform/qt/Application.h"

namespace platform {
namespace {

MessageBoxPresenter& Presenter() {
  // Built on first use, so it can be set during static initialisation. An empty presenter selects
  // the real box.
  static MessageBoxPresenter presenter;
  return presenter;
}

void ShowRealMessageBox(TMessageKind kind, const std::string& caption, const std::string& text) {
  QMessageBox box(kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                  QString::fromStdString(caption), QString::fromStdString(text), QMessageBox::Ok);
  box.exec();
}

}  // namespace

void SetMessageBoxPresenter(MessageBoxPresenter presenter) { Presenter() = std::move(presenter); }

void ShowMessageBox(TMessageKind kind, const std::string& text) {
  const std::string caption = Application ? Application->Title() : std::string();
  if (Presenter()) {
    Presenter()(kind, caption, text);
  } else {
    ShowRealMessageBox(kind, caption, text);
  }
}

}  // namespace platform

void ShowMessage(const std::string& Msg) {
  platform::ShowMessageBox(TMessageKind::Information, Msg);
}
