/*
 * Gathers the dialog's fields into a request, has the installed answer or else the backend reply
 * to it, and writes a confirmed choice back into the fields.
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

std::vector<SaveFileType> FileTypes(const std::string& filter) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t bar = filter.find('|', start);
    parts.push_back(filter.substr(start, bar == std::string::npos ? bar : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  std::vector<SaveFileType> types;
  // The bound drops an unpaired last part: "a|b|c" gives one type, and an empty filter, which
  // splits into one empty part, gives none.
  for (std::size_t k = 0; k + 1 < parts.size(); k += 2) types.push_back({parts[k], parts[k + 1]});
  return types;
}

}  // namespace platform

bool TSaveDialog::Execute() {
  const platform::SaveDialogRequest request{Filter, FileName, FilterIndex,
                                            platform::FileTypes(Filter)};
  const std::optional<platform::SaveDialogChoice> chosen =
      platform::Answer() ? platform::Answer()(request) : platform::AskTheUser(request);
  // An empty path counts as a cancel, and FileName and FilterIndex keep their values.
  if (!chosen || chosen->path.empty()) return false;
  FileName = chosen->path;
  if (chosen->filter_index > 0) FilterIndex = chosen->filter_index;
  return true;
}
