// The browser's own dialogs: alert for message boxes, prompt for the save
// dialog. Both are modal: nothing else on the page reacts until they are
// answered. The page has no folders: the name typed is a file name, whose
// ending chooses the type (".bmp" the first, ".gif" the second; another
// ending keeps the type chosen before); a name with a folder
// separator, a character file systems refuse, or a device's name is refused
// as a cancel is, so that no download, and no entry of its zip, can point
// outside the folder it is saved or unpacked into.
#include <cstdlib>
#include <memory>

#include "platform/pure/RefusedNames.h"
#include "platform/web/private/Page.h"
#include "platform/window/Backend.h"

namespace platform {
namespace {

constexpr int kGifType = 2;

// As saving reads the ending: exactly, so that the type chosen and the
// name saved agree.
bool EndsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

bool Refused(const std::string& name) {
  return name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." ||
         name == ".." || RefusedByWindows(name);
}

}  // namespace

void ShowSystemMessageBox(TMessageKind, const std::string&, const std::string& text) {
  ondrava_alert(text.c_str());
}

std::optional<SaveDialogChoice> AskTheUser(const SaveDialogRequest& request) {
  const std::unique_ptr<char, decltype(&std::free)> typed(
      ondrava_prompt("Speichern unter – Name.bmp: die Bilder als BMP-Dateien in einer ZIP-Datei; "
                     "Name.gif: die Schleife als GIF-Animation",
                     request.initial_name.c_str()),
      &std::free);
  if (!typed) return std::nullopt;
  const std::string name = typed.get();
  if (Refused(name)) return std::nullopt;
  if (EndsWith(name, ".gif")) return SaveDialogChoice(name, kGifType);
  if (EndsWith(name, ".bmp")) return SaveDialogChoice(name, 1);
  return SaveDialogChoice(name, request.filter_index);
}

}  // namespace platform
