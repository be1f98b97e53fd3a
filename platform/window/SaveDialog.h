// The save dialog: asks the user for a file name. Filter takes the classic
// "description|pattern" form, one pair per file type; the dialog asks
// nothing when the file exists and adds no extension; it opens with the name
// and the type (FilterIndex, from 1) chosen the previous time.
// The name typed is one name, used as it stands (quotes and asterisks are
// part of it), in the folder the dialog shows unless it names another.
// Execute returns false when the user cancels or the dialog fails. Tests
// answer in the user's place through the seam below.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/pure/Object.h"

class TSaveDialog : public TObject {
 public:
  std::string Filter;
  // The file type the dialog opens with, and after Execute the one chosen.
  int FilterIndex = 1;
  std::string FileName;

  bool Execute();
};

namespace platform {

// One file type of a filter: "Bitmap (*.bmp)" and "*.bmp".
struct SaveFileType {
  std::string description;
  std::string pattern;
  bool operator==(const SaveFileType&) const = default;
};

// The filter's types in order: its text split at the bars into pairs; a
// description left without a pattern is no type.
std::vector<SaveFileType> FileTypes(const std::string& filter);

struct SaveDialogRequest {
  std::string filter;  // "description|pattern", as the program gives it
  std::string initial_name;
  int filter_index = 1;
  std::vector<SaveFileType> types;  // the filter's (FileTypes)
};

// The full path the user confirmed, and the file type chosen (from 1; 0:
// the one the dialog opened with).
struct SaveDialogChoice {
  SaveDialogChoice(std::string chosen_path, int chosen_filter_index = 0)
      : path(std::move(chosen_path)), filter_index(chosen_filter_index) {}
  std::string path;
  int filter_index;
};

// Answers with what the user would confirm, or nothing for a cancel.
// An empty function restores the real dialog.
using SaveDialogAnswer = std::function<std::optional<SaveDialogChoice>(const SaveDialogRequest&)>;
void SetSaveDialogAnswer(SaveDialogAnswer answer);

}  // namespace platform
