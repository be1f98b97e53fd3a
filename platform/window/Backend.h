// What each backend provides for the interface's shared sources: the
// window system's own save dialog, message box and message loop, and the
// carrying out of what the shared rules decide. Only platform sources and
// their tests include this header.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/Dialogs.h"
#include "platform/window/SaveDialog.h"

class TControl;
class TForm;

namespace platform {

class FormInput;
class OwnerWindow;

// The rules of the form's own input that the backend's window follows.
FormInput& InputOf(TForm& form);

// The full path the user confirmed in the window system's save dialog and
// the file type chosen, or nothing for a cancel.
std::optional<SaveDialogChoice> AskTheUser(const SaveDialogRequest& request);

// A modal box with the text and one OK button, over the window the user works in.
void ShowSystemMessageBox(TMessageKind kind, const std::string& caption, const std::string& text);

// A modal progress box over the program's windows, open while it lives: the
// work's name, a bar of `parts`, a line of text and "Abbrechen".
class ProgressBox {
 public:
  virtual ~ProgressBox() = default;
  // Shows `done` of the parts and the line, and lets the box's events run;
  // true once the user has chosen Abbrechen.
  virtual bool Show(int done, const std::string& text) = 0;
};
std::unique_ptr<ProgressBox> OpenProgressBox(const std::string& name, int parts);

// Asks the system to keep the screen awake, or lets it go again; called only
// when that changes (window/ScreenAwake.cpp).
void KeepScreenAwake(bool awake);

// Shows the wait cursor over the program's windows, or the normal one
// again; called only when that changes (window/Cursor.cpp).
void ShowBusyCursor(bool busy);
// Whether the wait cursor is on show: while any TBusyCursor lives.
bool BusyCursorShown();

// The program's active window, a form or a box (DialogOwner.h), or none;
// and a form's window.
std::unique_ptr<OwnerWindow> ActiveWindow();
std::unique_ptr<OwnerWindow> WindowOf(TForm& form);

// Runs the message loop until QuitMessageLoop.
void RunMessageLoop();
void QuitMessageLoop();
// Whether RunMessageLoop leaves main to a loop that goes on after it (the
// browser's), rather than returning when the loop ends.
bool MessageLoopOutlivesMain();

}  // namespace platform
