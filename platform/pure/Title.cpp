/*
 * Turns an executable's path into a title by plain string work, without touching the file system.
 */
#include "platform/pure/Title.h"

#include <cctype>

namespace platform {

std::string ApplicationTitleFromPath(const std::string& executable_path) {
  const std::size_t slash = executable_path.find_last_of('/');
  std::string title =
      slash == std::string::npos ? executable_path : executable_path.substr(slash + 1);
  title = title.substr(0, title.find('.'));
  for (std::size_t i = 1; i < title.size(); ++i) {
    const auto c = static_cast<unsigned char>(title[i]);
    // Bytes from 0x80 up stay as they are, so UTF-8 sequences are not broken.
    if (c < 0x80) title[i] = static_cast<char>(std::tolower(c));
  }
  return title;
}

}  // namespace platform
