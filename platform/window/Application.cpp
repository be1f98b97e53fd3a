// The application object's part that is the same on every window system.
#include "platform/window/Application.h"

#include "platform/window/Dialogs.h"

TApplication* Application = nullptr;

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  TForm& adopted = *form;
  forms_.push_back(std::move(form));
  if (!main_form_) main_form_ = &adopted;
  adopted.DoCreate();
}

void TApplication::ShowException(const std::exception& E) {
  platform::ShowMessageBox(TMessageKind::Error, E.what());
}
