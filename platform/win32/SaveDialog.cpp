// Windows' own save dialog. It asks nothing when the file exists and adds no
// extension; the name typed is taken as it stands, and names that Windows
// refuses the dialog refuses itself, in Windows' language.
#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pure/win32/Text.h"
#include "platform/win32/private/Internal.h"
#include "platform/window/Backend.h"
#include "platform/window/DialogOwner.h"

namespace platform {
namespace {

// Each type as "Bitmap (*.bmp)\0*.bmp\0", and a second \0 at the end.
std::wstring FilterFor(const std::vector<SaveFileType>& types) {
  std::wstring result;
  for (const SaveFileType& type : types) {
    result += Wide(type.description) + L'\0' + Wide(type.pattern) + L'\0';
  }
  result.push_back(L'\0');
  return result;
}

}  // namespace

std::optional<SaveDialogChoice> AskTheUser(const SaveDialogRequest& request) {
  const std::wstring filter = FilterFor(request.types);
  // Room for names beyond 260 characters.
  std::wstring name(32768, L'\0');
  const std::wstring initial = Wide(request.initial_name);
  initial.copy(name.data(), std::min(initial.size(), name.size() - 1));
  const DialogOwner owner;
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = OwnerHandle(owner);
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = static_cast<DWORD>(std::max(request.filter_index, 1));
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  name.resize(name.find(L'\0'));
  return SaveDialogChoice(Utf8(name), static_cast<int>(dialog.nFilterIndex));
}

}  // namespace platform
