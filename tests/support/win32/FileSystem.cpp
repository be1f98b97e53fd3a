#include "tests/support/Files.h"

namespace testing_support {

bool NamesMayHold(const std::string& characters) {
  return characters.find_first_of("<>:\"/\\|?*") == std::string::npos;
}

// A small volume needs an administrator here; the tests that want one skip.
bool MountSmallFileSystem(const std::string&, std::size_t) { return false; }

void UnmountSmallFileSystem(const std::string&) {}

}  // namespace testing_support
