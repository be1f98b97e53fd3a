#include "platform/pure/NewFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "platform/pure/Exceptions.h"

namespace platform {
namespace {

std::atomic<UnnamedFiles> unnamed_files{UnnamedFiles::kUsed};

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// ".ondrava-" and six characters: short enough beside any name a folder can hold.
std::string RandomTemporaryName(const std::string& folder) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random(static_cast<std::uint32_t>(
      std::random_device{}() ^ std::chrono::steady_clock::now().time_since_epoch().count()));
  std::string name = folder + "/.ondrava-";
  for (int i = 0; i < 6; ++i) name += kChars[random() % (sizeof kChars - 1)];
  return name;
}

constexpr int kAttempts = 100;

int LinkDescriptor(int fd, const std::string& target) {
  if (unnamed_files == UnnamedFiles::kNotLinkable) {
    errno = ENOENT;  // what a sandbox without /proc answers
    return -1;
  }
  const std::string magic = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, magic.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  // Without /proc the descriptor itself can be linked, where the process may.
  if (errno != ENOENT) return -1;
  return ::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH);
}

// Writes all of `size` bytes at the descriptor's position; false with errno on failure.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Closes a descriptor that is only read, when the scope ends: nothing to report then.
class ScopedDescriptor {
 public:
  explicit ScopedDescriptor(int fd) : fd_(fd) {}
  ScopedDescriptor(const ScopedDescriptor&) = delete;
  ScopedDescriptor& operator=(const ScopedDescriptor&) = delete;
  ~ScopedDescriptor() { static_cast<void>(::close(fd_)); }
  int Get() const { return fd_; }

 private:
  int fd_;
};

// Some file systems cannot sync and say so; their bytes are as durable as they get.
bool MakeDurable(int fd) { return ::fdatasync(fd) == 0 || errno == EINVAL; }

}  // namespace

// Files on a disk need no gathering.
FileBatch::FileBatch(const std::string&) {}
FileBatch::~FileBatch() = default;
void FileBatch::GiveUp() {}

void SetUnnamedFiles(UnnamedFiles mode) { unnamed_files = mode; }

struct NewFile::Impl {
  explicit Impl(std::string name);
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl();

  void Write(const std::uint8_t* data, std::size_t size);
  void Commit();

  [[noreturn]] void Fail(const char* what) const;
  void OpenTemporary();
  bool LinkUnnamed();
  void CopyUnnamedToTemporary();
  void CloseDescriptor(int& fd) const;

  std::string name_;
  std::string folder_;
  std::string temporary_;  // the named way, or an unnamed file linked to replace another
  int fd_ = -1;
  bool unnamed_ = false;
  bool committed_ = false;
};

NewFile::NewFile(std::string name) : impl_(std::make_unique<Impl>(std::move(name))) {}
NewFile::~NewFile() = default;
void NewFile::Write(const std::uint8_t* data, std::size_t size) { impl_->Write(data, size); }
void NewFile::Commit() { impl_->Commit(); }

NewFile::Impl::Impl(std::string name) : name_(std::move(name)), folder_(FolderOf(name_)) {
  if (unnamed_files != UnnamedFiles::kRefused) {
    // The mode is the ordinary one; the kernel takes the umask off it. Read
    // and write: where it cannot be linked, its bytes are read back.
    fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    unnamed_ = fd_ >= 0;
  }
  if (!unnamed_) OpenTemporary();
}

// Nothing to report here: the file is given up, and whatever is left of it goes.
NewFile::Impl::~Impl() {
  if (fd_ >= 0) static_cast<void>(::close(fd_));
  if (!committed_ && !temporary_.empty()) static_cast<void>(::unlink(temporary_.c_str()));
}

void NewFile::Impl::OpenTemporary() {
  for (int attempt = 0; attempt < kAttempts && fd_ < 0; ++attempt) {
    temporary_ = RandomTemporaryName(folder_);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    temporary_.clear();
    Fail("kann nicht erstellt werden");
  }
}

void NewFile::Impl::Write(const std::uint8_t* data, std::size_t size) {
  if (!WriteAll(fd_, data, size)) Fail("kann nicht geschrieben werden");
}

void NewFile::Impl::Commit() {
  // The bytes reach the disk before the name does, so that not even a power
  // cut can leave the name with less than the whole file.
  if (!MakeDurable(fd_)) Fail("kann nicht geschrieben werden");
  if (unnamed_ && !LinkUnnamed()) CopyUnnamedToTemporary();
  CloseDescriptor(fd_);
  if (!temporary_.empty() && ::rename(temporary_.c_str(), name_.c_str()) != 0) {
    Fail("kann nicht erstellt werden");
  }
  committed_ = true;
}

// Links the unnamed file under its name; a name that exists already is
// replaced in one step, through a temporary name and a rename, so that the
// earlier file stays whole until then. False where it cannot be linked at all.
bool NewFile::Impl::LinkUnnamed() {
  if (LinkDescriptor(fd_, name_) == 0) return true;
  if (errno != EEXIST) return false;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string candidate = RandomTemporaryName(folder_);
    if (LinkDescriptor(fd_, candidate) == 0) {
      temporary_ = candidate;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// The unnamed file's bytes, read back, go the named way.
void NewFile::Impl::CopyUnnamedToTemporary() {
  const ScopedDescriptor unnamed(fd_);
  fd_ = -1;
  unnamed_ = false;
  OpenTemporary();
  std::vector<std::uint8_t> buffer(1 << 20);
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(unnamed.Get(), buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("kann nicht geschrieben werden");
    if (got == 0) break;
    Write(buffer.data(), static_cast<std::size_t>(got));
    offset += got;
  }
  if (!MakeDurable(fd_)) Fail("kann nicht geschrieben werden");
}

void NewFile::Impl::CloseDescriptor(int& fd) const {
  const int closing = fd;
  fd = -1;
  if (::close(closing) != 0) Fail("kann nicht geschrieben werden");
}

void NewFile::Impl::Fail(const char* what) const {
  throw EFileError("Die Datei " + name_ + " " + what + ": " + std::strerror(errno));
}

// A rename on POSIX systems never waits for another program's hold on a file.
void SetRenameRetryObserver(std::function<void()>) {}

}  // namespace platform
