// The browser's own dialogs: alert for message boxes, prompt for the save
// dialog. Both are modal: nothing else on the page reacts until they are
// answered. The page has no folders: the name typed is a file name, whose
// ending, read without regard to case, chooses one of the request's types
// ("x.GIF" is of the type "*.gif", and is saved as "x.gif"); another ending
// keeps the type chosen before. The files of one save come as one zip, so
// "name.zip" names that zip. A name with a folder separator, a character
// file systems refuse, or a device's name is refused as a cancel is, so
// that no download, and no entry of its zip, can point outside the folder it
// is saved or unpacked into; so is a name too long for the names saved from
// it to fit the 255 bytes that file systems allow a name.
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/pure/RefusedNames.h"
#include "platform/web/private/Page.h"
#include "platform/window/Backend.h"

namespace platform {
namespace {

constexpr std::size_t kLongestName = 255;
// The longest of the names saved from a typed one: the frames' numbers.
constexpr std::size_t kNumberDigits = 2;

bool EndsWithIgnoringCase(const std::string& text, const std::string& ending) {
  if (text.size() < ending.size()) return false;
  const std::size_t start = text.size() - ending.size();
  for (std::size_t k = 0; k < ending.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(text[start + k])) !=
        std::tolower(static_cast<unsigned char>(ending[k])))
      return false;
  }
  return true;
}

// The types as their endings, ".bmp" for "*.bmp", in order.
std::vector<std::string> Endings(const std::vector<SaveFileType>& types) {
  std::vector<std::string> endings;
  for (const SaveFileType& type : types) {
    endings.push_back(type.pattern.rfind('*', 0) == 0 ? type.pattern.substr(1) : type.pattern);
  }
  return endings;
}

// The types' descriptions, for the prompt: "Bitmap (*.bmp), GIF-Animation (*.gif)".
std::string Descriptions(const std::vector<SaveFileType>& types) {
  std::string text;
  for (const SaveFileType& type : types) text += (text.empty() ? "" : ", ") + type.description;
  return text;
}

bool Refused(const std::string& name) {
  return name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." ||
         name == ".." || RefusedByWindows(name);
}

std::string Prompt(const SaveDialogRequest& request) {
  return "Speichern unter – die Endung des Namens wählt den Typ: " + Descriptions(request.types) +
         ". Mehrere Dateien kommen in einer ZIP-Datei.";
}

// What the typed name saves: its name and type (from 1), or nothing.
std::optional<SaveDialogChoice> Chosen(std::string name, const SaveDialogRequest& request) {
  const std::vector<std::string> endings = Endings(request.types);
  int type = request.filter_index;
  if (EndsWithIgnoringCase(name, ".zip")) name.resize(name.size() - 4);
  std::string stem = name;
  for (std::size_t k = 0; k < endings.size(); ++k) {
    if (!endings[k].empty() && EndsWithIgnoringCase(name, endings[k])) {
      type = static_cast<int>(k) + 1;
      stem = name.substr(0, name.size() - endings[k].size());
      name = stem + endings[k];
      break;
    }
  }
  const std::size_t ending =
      type >= 1 && type <= static_cast<int>(endings.size()) ? endings[type - 1].size() : 0;
  if (Refused(stem) || Refused(name) || stem.size() + kNumberDigits + ending > kLongestName)
    return std::nullopt;
  return SaveDialogChoice(name, type);
}

}  // namespace

void ShowSystemMessageBox(TMessageKind, const std::string&, const std::string& text) {
  ondrava_alert(text.c_str());
}

std::optional<SaveDialogChoice> AskTheUser(const SaveDialogRequest& request) {
  const std::unique_ptr<char, decltype(&std::free)> typed(
      ondrava_prompt(Prompt(request).c_str(), request.initial_name.c_str()), &std::free);
  if (!typed) return std::nullopt;
  return Chosen(typed.get(), request);
}

}  // namespace platform
