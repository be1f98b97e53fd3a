/*
 * Judges file names by looking for a slash alone, and limits a folder's space by mounting a tmpfs
 * over it with a size option in bytes.
 */
#include <sys/mount.h>

#include "tests/support/Files.h"

namespace testing_support {

bool NamesMayHold(const std::string& characters) {
  return characters.find('/') == std::string::npos;
}

bool MountSmallFileSystem(const std::string& folder, std::size_t bytes) {
  const std::string options = "size=" + std::to_string(bytes);
  return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

void UnmountSmallFileSystem(const std::string& folder) { ::umount(folder.c_str()); }

}  // namespace testing_support
