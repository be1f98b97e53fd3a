// The application object's part that is the same on every window system.
#include "platform/window/Application.h"

#include <cstdio>

#include "platform/window/Backend.h"
#include "platform/window/Dialogs.h"

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : argc_(argc), argv_(argv) {
  Application = this;
}

// The forms go before the connection to the window system that they use,
// and hide first, while all of them are whole: a window system may still be
// answering a window's last frame (BeforeHiding on Wayland).
TApplication::~TApplication() {
  for (const std::unique_ptr<TForm>& form : forms_) form->Visible = false;
  forms_.clear();
  connection_.reset();
  Application = nullptr;
}

void TApplication::Run() {
  if (main_form_) main_form_->Show();
  platform::RunMessageLoop();
}

void TApplication::Terminate() { platform::QuitMessageLoop(); }

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  TForm& adopted = *form;
  forms_.push_back(std::move(form));
  if (!main_form_) main_form_ = &adopted;
  adopted.DoCreate();
}

void TApplication::ShowException(const std::exception& E) {
  platform::ShowMessageBox(TMessageKind::Error, E.what());
}

namespace platform {
namespace {

int StartAndRun(void (*start)()) {
  try {
    Application->Initialize();
    start();
    Application->Run();
  } catch (const Exception& error) {
    // No display, or windows that cannot be made.
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}

}  // namespace

int RunProgram(int argc, char* argv[], void (*start)()) {
  if (MessageLoopOutlivesMain()) {
    // Run hands main over to the loop by unwinding main's stack, and the
    // program lives on in the loop's events: its application object, and
    // the windows it owns, must not go with the stack.
    static int kept_argc = argc;
    static TApplication application(kept_argc, argv);
    return StartAndRun(start);
  }
  TApplication application(argc, argv);
  return StartAndRun(start);
}

}  // namespace platform
