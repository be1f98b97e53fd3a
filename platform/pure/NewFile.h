// A file that appears under its name only once it is complete, replacing the
// file of that name. Where the file system allows it, the file is written
// without a name (O_TMPFILE) and linked under its name when complete, so that
// a kill, a crash or a power cut leaves the complete file or none. Where the
// file system refuses unnamed files, it is written under a short temporary
// name in the same folder and renamed at the end; the name is short so that
// every name the folder can hold can be written. A file given up (an error,
// or destruction before Commit) leaves nothing. Errors throw EFileError with
// the file's name and the system's reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class NewFile {
 public:
  explicit NewFile(std::string name);
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile();

  void Write(const std::uint8_t* data, std::size_t size);
  // Makes the written bytes durable and gives the file its name.
  void Commit();

 private:
  [[noreturn]] void Fail(const char* what) const;
  void LinkUnderName();
  void LinkUnderTemporaryName();

  std::string name_;
  std::string folder_;
  std::string temporary_;  // the named way, or an unnamed file linked to replace another
  int fd_ = -1;
  bool unnamed_ = false;
  bool committed_ = false;
};

// For tests: false makes every new file take the named way, as on a file
// system that refuses unnamed files.
void SetUnnamedFilesAllowed(bool allowed);

}  // namespace platform
