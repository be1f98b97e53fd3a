// What each backend provides for the interface's shared sources: the
// window system's own save dialog and message box. Only platform sources
// include this header.
#pragma once

#include <optional>
#include <string>

#include "platform/window/Dialogs.h"
#include "platform/window/SaveDialog.h"

namespace platform {

// The full path the user confirmed in the window system's save dialog, or
// nothing for a cancel.
std::optional<std::string> AskTheUser(const SaveDialogRequest& request);

// A modal box with the text and one OK button, over the window the user works in.
void ShowSystemMessageBox(TMessageKind kind, const std::string& caption, const std::string& text);

}  // namespace platform
