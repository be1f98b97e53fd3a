// The page's box a long work covers the page with opens over the form the
// user works in (DialogOwner.h): the form whose element has the keyboard.
#include "platform/window/DialogOwner.h"

#include "platform/web/private/Page.h"
#include "platform/web/private/PageWindow.h"
#include "platform/window/Backend.h"

namespace platform {
namespace {

// A form of the page, by its id: it may be gone when the box closes.
class PageOwnerWindow : public OwnerWindow {
 public:
  explicit PageOwnerWindow(int form) : form_(form) {}
  bool Shown() const override {
    return PageWindow::WithId(form_) && ondrava_form_visible(form_) != 0;
  }
  // The control the keyboard goes to on the form, as on any activation;
  // from the closed box's cover or from nowhere only: another part of the
  // page the user went to in the meantime keeps it.
  void TakeKeyboard() override {
    if (ondrava_keyboard_place() == PageKeyboard::elsewhere) return;
    if (const PageWindow* window = PageWindow::WithId(form_)) {
      ondrava_form_take_keyboard(form_, window->KeyboardControl());
    }
  }

 private:
  const int form_;
};

}  // namespace

std::unique_ptr<OwnerWindow> ActiveWindow() {
  const int form = ondrava_keyboard_place();
  if (form <= 0) return nullptr;
  return std::make_unique<PageOwnerWindow>(form);
}

std::unique_ptr<OwnerWindow> WindowOf(TForm& form) {
  return std::make_unique<PageOwnerWindow>(PageWindow::Of(form).Id());
}

}  // namespace platform
