// A file that appears under its name only once it is complete, replacing the
// file of that name. A file given up (an error, or destruction before
// Commit) leaves nothing. Errors throw EFileError with the file's name and
// the system's reason. Each system has its own way (posix/, win32/):
//
// POSIX: where the file system allows it, the bytes go into a file without a
// name (O_TMPFILE), which is made durable and then linked under its name.
// Where an unnamed file cannot be made, or cannot be linked (no /proc, and no
// right to link a descriptor), the bytes go under a short temporary name in
// the same folder, ".ondrava-" and six characters, which is renamed at the
// end; the name is short so that every name the folder can hold can be
// written. New files get the mode 0666 less the process's umask. What a kill,
// a crash or a power cut can leave:
// - the unnamed way, a fresh name: the complete file under its name, or nothing;
// - the unnamed way, replacing a name: the old or the new file under the name,
//   both complete; the new file is linked under a temporary name and renamed
//   over the old one, so a kill between the two leaves that temporary too,
//   holding the complete new file;
// - the named way: the old or the new file under the name, and, while the
//   bytes are written, the temporary with part of them.
//
// Windows: the bytes go under such a temporary name, in a file that Windows
// deletes when its handle closes, so that a kill leaves nothing; once they
// are flushed, the deletion is called off and the file renamed over the name.
// A rename that another program holds up (a virus scanner looking at the
// fresh file) is tried again for a few seconds. Names that Windows' own
// paths refuse are refused (RefusedNames.h).
//
// The web page has no file system: a committed file is a download of its
// name, and the files of a FileBatch one zip download (web/NewFile.cpp).
// Under node, which runs the tests, it is a file of the name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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
  // Each system's way of making the file.
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Files written one after another that belong together, for as long as the
// batch lives. On the desktop they are simply files; in the web page they
// become one download, `zip_name`, holding each committed file under its
// name, delivered when the batch ends (with those committed so far, also
// when an error ends it early); a batch without a committed file delivers
// nothing.
class FileBatch {
 public:
  explicit FileBatch(const std::string& zip_name);
  FileBatch(const FileBatch&) = delete;
  FileBatch& operator=(const FileBatch&) = delete;
  ~FileBatch();
  // The user gave the saving up: in the page nothing is delivered; on the
  // desktop the files committed stay, each of them whole.
  void GiveUp();
};

// For tests: the way new files take, as on file systems and in sandboxes
// that refuse unnamed files or the linking of them.
enum class UnnamedFiles { kUsed, kRefused, kNotLinkable };
void SetUnnamedFiles(UnnamedFiles mode);
// For tests: called before each repeated try of a rename held up by
// another program; an empty function for none.
void SetRenameRetryObserver(std::function<void()> observer);

}  // namespace platform
