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
  const platform::SaveDialogRequest request{Filter, FileName};
  const std::optional<std::string> chosen =
      platform::Answer() ? platform::Answer()(request) : platform::AskTheUser(request);
  if (!chosen || chosen->empty()) return false;
  FileName = *chosen;
  return true;
}
