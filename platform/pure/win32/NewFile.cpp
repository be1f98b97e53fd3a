// Windows' way: the bytes go under a temporary name in the file's folder,
// in a file that Windows deletes when its handle closes, so that a killed
// program leaves nothing behind. Once the bytes are flushed the deletion is
// called off, the handle closed, and the file renamed over the name.
#include "platform/pure/NewFile.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <utility>

#include "platform/pure/Exceptions.h"
#include "platform/pure/RefusedNames.h"
#include "platform/pure/win32/Text.h"

namespace platform {
namespace {

// The full path, in the form that reaches beyond 260 characters.
std::wstring LongPath(const std::string& name) {
  const std::wstring wide = Wide(name);
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return wide;
  std::wstring full(length, L'\0');
  full.resize(GetFullPathNameW(wide.c_str(), length, full.data(), nullptr));
  if (full.rfind(L"\\\\?\\", 0) == 0) return full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? L"." : path.substr(0, separator);
}

// ".ondrava-" and six characters: short enough beside any name a folder can hold.
std::wstring RandomTemporaryName(const std::wstring& folder) {
  static const wchar_t kChars[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random(static_cast<std::uint32_t>(
      std::random_device{}() ^ std::chrono::steady_clock::now().time_since_epoch().count()));
  std::wstring name = folder + L"\\.ondrava-";
  for (int i = 0; i < 6; ++i) name += kChars[random() % (sizeof kChars / sizeof *kChars - 1)];
  return name;
}

std::string SystemReason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring reason =
      length > 0 ? std::wstring(text, length) : L"Fehler " + std::to_wstring(error);
  if (text) LocalFree(text);
  while (!reason.empty() &&
         (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L'.'))
    reason.pop_back();
  return Utf8(reason);
}

bool DeleteOnClose(HANDLE file, bool value) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = value ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) !=
         0;
}

constexpr int kAttempts = 100;

// A virus scanner or a search indexer may hold the fresh file, or the one it
// replaces, for a moment; a folder or a read-only file of the name never lets go.
constexpr auto kRenameRetriesFor = std::chrono::seconds(3);

bool MayLetGo(DWORD error, const std::wstring& target) {
  if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION &&
      error != ERROR_ACCESS_DENIED) {
    return false;
  }
  const DWORD attributes = GetFileAttributesW(target.c_str());
  return attributes == INVALID_FILE_ATTRIBUTES ||
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

std::function<void()>& RenameRetryObserver() {
  static std::function<void()> observer;
  return observer;
}

// Renames `from` over `to`, trying again for a while where another program
// holds one of them; the system's error, or ERROR_SUCCESS.
DWORD MoveOver(const std::wstring& from, const std::wstring& to) {
  const auto give_up = std::chrono::steady_clock::now() + kRenameRetriesFor;
  for (DWORD pause = 1;; pause = std::min<DWORD>(pause * 2, 100)) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return ERROR_SUCCESS;
    }
    const DWORD error = GetLastError();
    if (!MayLetGo(error, to) || std::chrono::steady_clock::now() >= give_up) return error;
    if (RenameRetryObserver()) RenameRetryObserver()();
    Sleep(pause);
  }
}

}  // namespace

struct NewFile::Impl {
  explicit Impl(std::string name) : name_(std::move(name)), target_(LongPath(name_)) {
    if (RefusedByWindows(name_)) Fail("kann nicht erstellt werden", ERROR_INVALID_NAME);
    const std::wstring folder = FolderOf(target_);
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < kAttempts && error == ERROR_FILE_EXISTS; ++attempt) {
      temporary_ = RandomTemporaryName(folder);
      file_ = CreateFileW(temporary_.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
      error = file_ == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    }
    if (file_ == INVALID_HANDLE_VALUE) Fail("kann nicht erstellt werden", error);
    if (!DeleteOnClose(file_, true)) {
      const DWORD refused = GetLastError();
      CloseHandle(file_);
      DeleteFileW(temporary_.c_str());
      file_ = INVALID_HANDLE_VALUE;
      Fail("kann nicht erstellt werden", refused);
    }
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  // Closing deletes the file that was given up; nothing to report then.
  ~Impl() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }

  void Write(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
      DWORD written = 0;
      if (!WriteFile(file_, data, chunk, &written, nullptr) || written == 0) {
        Fail("kann nicht geschrieben werden", GetLastError());
      }
      data += written;
      size -= written;
    }
  }

  // The bytes reach the disk before the name does; a kill between calling
  // off the deletion and the rename leaves the complete file under the
  // temporary name, the only moment that can leave one.
  void Commit() {
    if (!FlushFileBuffers(file_)) Fail("kann nicht geschrieben werden", GetLastError());
    if (!DeleteOnClose(file_, false)) Fail("kann nicht geschrieben werden", GetLastError());
    const HANDLE closing = file_;
    file_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(closing)) {
      const DWORD error = GetLastError();
      DeleteFileW(temporary_.c_str());
      Fail("kann nicht geschrieben werden", error);
    }
    if (const DWORD error = MoveOver(temporary_, target_); error != ERROR_SUCCESS) {
      DeleteFileW(temporary_.c_str());
      Fail("kann nicht erstellt werden", error);
    }
  }

  [[noreturn]] void Fail(const char* what, DWORD error) const {
    throw EFileError("Die Datei " + name_ + " " + what + ": " + SystemReason(error));
  }

  std::string name_;
  std::wstring target_;
  std::wstring temporary_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

NewFile::NewFile(std::string name) : impl_(std::make_unique<Impl>(std::move(name))) {}
NewFile::~NewFile() = default;
void NewFile::Write(const std::uint8_t* data, std::size_t size) { impl_->Write(data, size); }
void NewFile::Commit() { impl_->Commit(); }

// Windows has no unnamed files: every way is the named one.
// Files on a disk need no gathering.
FileBatch::FileBatch(const std::string&) {}
FileBatch::~FileBatch() = default;
void FileBatch::GiveUp() {}

void SetUnnamedFiles(UnnamedFiles) {}

void SetRenameRetryObserver(std::function<void()> observer) {
  RenameRetryObserver() = std::move(observer);
}

}  // namespace platform
