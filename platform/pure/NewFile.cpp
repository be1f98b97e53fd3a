#include "platform/pure/NewFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/pure/Exceptions.h"

namespace platform {
namespace {

std::atomic<bool> unnamed_allowed{true};

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// ".ondrava-" and six characters: short enough beside any name a folder can hold.
std::string TemporaryPattern(const std::string& folder) { return folder + "/.ondrava-XXXXXX"; }

std::string RandomTemporaryName(const std::string& folder) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random(static_cast<std::uint32_t>(
      std::random_device{}() ^ std::chrono::steady_clock::now().time_since_epoch().count()));
  std::string name = TemporaryPattern(folder);
  for (std::size_t i = name.size() - 6; i < name.size(); ++i) {
    name[i] = kChars[random() % (sizeof kChars - 1)];
  }
  return name;
}

int LinkDescriptor(int fd, const std::string& target) {
  const std::string magic = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, magic.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  // Without /proc the descriptor itself can be linked, where the process may.
  if (errno != ENOENT) return -1;
  return ::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH);
}

mode_t CurrentUmask() {
  const mode_t bits = ::umask(0);
  ::umask(bits);
  return bits;
}

}  // namespace

void SetUnnamedFilesAllowed(bool allowed) { unnamed_allowed = allowed; }

NewFile::NewFile(std::string name) : name_(std::move(name)), folder_(FolderOf(name_)) {
  if (unnamed_allowed) {
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    unnamed_ = fd_ >= 0;
  }
  if (unnamed_) return;
  temporary_ = TemporaryPattern(folder_);
  fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    temporary_.clear();
    Fail("kann nicht erstellt werden");
  }
  // mkostemp creates the file for its owner only; a saved frame is an ordinary file.
  ::fchmod(fd_, 0666 & ~CurrentUmask());
}

NewFile::~NewFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void NewFile::Write(const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      Fail("kann nicht geschrieben werden");
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void NewFile::Commit() {
  // The bytes reach the disk before the name does, so that not even a power
  // cut can leave the name with less than the whole file.
  if (::fdatasync(fd_) != 0 && errno != EINVAL) Fail("kann nicht geschrieben werden");
  if (unnamed_) {
    LinkUnderName();
  } else {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail("kann nicht geschrieben werden");
  }
  if (!temporary_.empty() && ::rename(temporary_.c_str(), name_.c_str()) != 0) {
    Fail("kann nicht erstellt werden");
  }
  committed_ = true;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// A name that exists already is replaced in one step, through a short-lived
// temporary name and a rename, so that the earlier file stays whole until then.
void NewFile::LinkUnderName() {
  if (LinkDescriptor(fd_, name_) == 0) return;
  if (errno != EEXIST) Fail("kann nicht erstellt werden");
  LinkUnderTemporaryName();
}

void NewFile::LinkUnderTemporaryName() {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = RandomTemporaryName(folder_);
    if (LinkDescriptor(fd_, candidate) == 0) {
      temporary_ = candidate;
      return;
    }
    if (errno != EEXIST) Fail("kann nicht erstellt werden");
  }
  Fail("kann nicht erstellt werden");
}

void NewFile::Fail(const char* what) const {
  throw EFileError("Die Datei " + name_ + " " + what + ": " + std::strerror(errno));
}

}  // namespace platform
