// The message box behind ShowMessage and the error report. Only platform
// sources and their tests include this header.
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>
#include <string>

#include "platform/window/Dialogs.h"

namespace platform {

// A modal box with the text and one OK button. Long names in the text, which
// have no spaces to wrap at, may wrap after a "/" and within long runs, so
// that the box stays narrow and every character stays in it. The box opens
// over the window `over` (may be null).
std::unique_ptr<QMessageBox> MessageBoxFor(TMessageKind kind, const std::string& caption,
                                           const std::string& text, QWidget* over = nullptr);

// `text` with a zero-width space, which shows nothing, at every place it may wrap.
QString WithWrapPoints(const std::string& text);

}  // namespace platform
