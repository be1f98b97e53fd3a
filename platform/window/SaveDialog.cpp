/*
 * Execute turns the dialog's fields into a request, takes the choice from the stored answer
 * function or the backend, and writes it back, so the next call starts from it.
 */
#include "platform/window/SaveDialog.h"

#include <utility>

#include "platform/window/Backend.h"

namespace platform {
namespace {

SaveDialogAnswer& Answer() {
  static SaveDialogAnswer answer;
  return answer;
}

}  // namespace

void SetSaveDialogAnswer(SaveDialogAnswer answer) { Answer() = std::move(answer); }

}  // namespace platform

bool TSaveDialog::Execute() {
  const platform::SaveDialogRequest request{Filter, FileName, FilterIndex};
  const std::optional<platform::SaveDialogChoice> chosen =
      platform::Answer() ? platform::Answer()(request) : platform::AskTheUser(request);
  // Leaves the fields untouched.
  if (!chosen || chosen->path.empty()) return false;
  FileName = chosen->path;
  if (chosen->filter_index > 0) FilterIndex = chosen->filter_index;
  return true;
}
