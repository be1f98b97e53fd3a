// The save dialog: asks the user for a file name. Filter takes the classic
// "description|pattern" form; the dialog asks nothing when the file exists
// and adds no extension; it opens with the name chosen the previous time.
// The name typed is one name, used as it stands (quotes and asterisks are
// part of it), in the folder the dialog shows unless it names another.
// Execute returns false when the user cancels or the dialog fails. Tests
// answer in the user's place through the seam below.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/pure/Object.h"

class TSaveDialog : public TObject {
 public:
  std::string Filter;
  std::string FileName;

  bool Execute();
};

namespace platform {

struct SaveDialogRequest {
  std::string filter;  // "description|pattern", as the program gives it
  std::string initial_name;
};

// Answers with the full path the user would confirm, or nothing for a cancel.
// An empty function restores the real dialog.
using SaveDialogAnswer = std::function<std::optional<std::string>(const SaveDialogRequest&)>;
void SetSaveDialogAnswer(SaveDialogAnswer answer);

}  // namespace platform
