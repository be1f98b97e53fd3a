// The application object: owns the window system connection and every form
// created through it, runs the message loop, and reports errors. The first
// form created is the main form; closing it ends the loop.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/pure/Exceptions.h"
#include "platform/window/Form.h"

// Thrown by Initialize when there is no display to open windows on.
class ENoDisplay : public Exception {
 public:
  using Exception::Exception;
};

class TApplication {
 public:
  TApplication(int& argc, char** argv);
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;
  ~TApplication();

  void Initialize();
  // Creates a form; `Reference` points to it before its OnCreate runs.
  template <class TFormClass>
  void CreateForm(TFormClass*& Reference) {
    auto form = std::make_unique<TFormClass>();
    Reference = form.get();
    Adopt(std::move(form));
  }
  // Shows the main form and runs the message loop until Terminate.
  void Run();
  void Terminate();
  void ProcessMessages();

  std::string Title() const;
  TForm* MainForm() const { return main_form_; }
  // The default error report: the message in a modal box captioned with the title.
  void ShowException(const std::exception& E);

 private:
  void Adopt(std::unique_ptr<TForm> form);

  int& argc_;
  char** argv_;
  // The window system's, made by Initialize; whatever each backend keeps.
  std::shared_ptr<void> connection_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
};

extern TApplication* Application;

namespace platform {

// The program's whole run, main's body: makes the application, calls
// `start` (which makes the program's forms) and runs the message loop.
// Where the window system cannot be used, says so on stderr (there is no
// window to say it in) and gives 1, main's exit code.
int RunProgram(int argc, char* argv[], void (*start)());

}  // namespace platform
