// Modal message boxes with one OK button, captioned with the application
// title. Tests replace the presenter to read what would have been shown.
#pragma once

#include <functional>
#include <string>

enum class TMessageKind { Information, Error };

void ShowMessage(const std::string& Msg);

namespace platform {

using MessageBoxPresenter =
    std::function<void(TMessageKind kind, const std::string& caption, const std::string& text)>;
// An empty presenter restores the real message box.
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

void ShowMessageBox(TMessageKind kind, const std::string& text);

}  // namespace platform
