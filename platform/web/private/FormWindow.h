// The web backend's side of a TForm: the page's box for it, and the shared
// rules of its input. Only the backend and its tests include this header.
#pragma once

#include <string>

#include "platform/web/private/Presenter.h"
#include "platform/window/Form.h"
#include "platform/window/FormInput.h"

namespace platform {

class FormWindow {
 public:
  explicit FormWindow(TForm& form);
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;
  ~FormWindow();

  static FormWindow& Of(const TForm& form) { return *form.window_; }
  int Id() const { return id_; }
  TForm& Form() const { return form_; }
  FormInput& Input() { return input_; }
  // The page number of the control the keyboard goes to as the form is
  // shown or active again (Keyboard.h), or 0 for the form itself.
  int KeyboardControl() const;
  // Asks the form, then hides it and tells the rules it closed.
  void Close();
  // Shows the canvas's surface on the page.
  void Paint();
  platform::Presenter& Presenter() { return presenter_; }
  // The window with this page number, or none.
  static FormWindow* WithId(int id);

  std::string caption;

 private:
  TForm& form_;
  int id_;
  FormInput input_;
  platform::Presenter presenter_;
};

}  // namespace platform
