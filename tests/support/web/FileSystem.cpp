// Under node the tests' files are the machine's own (NODERAWFS), on a POSIX
// file system; no file system of their own can be mounted.
#include "tests/support/Files.h"

namespace testing_support {

bool NamesMayHold(const std::string& characters) {
  return characters.find('/') == std::string::npos && characters.find('\0') == std::string::npos;
}

bool MountSmallFileSystem(const std::string&, std::size_t) { return false; }
void UnmountSmallFileSystem(const std::string&) {}

}  // namespace testing_support
