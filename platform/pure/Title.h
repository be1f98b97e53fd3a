// The application title the platform derives from the executable: the file
// name without folder, cut at its first ".", the first character unchanged and
// the rest in lower case ("/usr/bin/OndravaN" gives "Ondravan").
#pragma once

#include <string>

namespace platform {

std::string ApplicationTitleFromPath(const std::string& executable_path);

}  // namespace platform
