// New files appear under their names only when complete: every name that
// ever shows in the folder, watched with inotify, on the unnamed way and on
// the named way for file systems that refuse unnamed files; names at the
// file system's limit; and a process killed while it saves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/pure/Bitmap.h"
#include "platform/pure/Exceptions.h"
#include "platform/pure/NewFile.h"
#include "tests/support/Files.h"
#include "tests/support/Pixels.h"

using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

// The names created in or moved into a folder while it is watched.
class FolderWatch {
 public:
  explicit FolderWatch(const std::string& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO);
  }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  ~FolderWatch() { ::close(fd_); }

  std::set<std::string> NamesSeen() {
    alignas(inotify_event) char buffer[64 * 1024];
    ssize_t got = 0;
    while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
      for (char* at = buffer; at < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(at);
        if (event->len > 0) seen_.insert(event->name);
        at += sizeof(inotify_event) + event->len;
      }
    }
    return seen_;
  }

 private:
  int fd_;
  std::set<std::string> seen_;
};

// Chooses the way new files take for a scope, also when an assertion fails.
class FilesWritten {
 public:
  explicit FilesWritten(bool unnamed) { platform::SetUnnamedFilesAllowed(unnamed); }
  FilesWritten(const FilesWritten&) = delete;
  FilesWritten& operator=(const FilesWritten&) = delete;
  ~FilesWritten() { platform::SetUnnamedFilesAllowed(true); }
};

// A complete frame file of `width` × `height`: its size and its header's.
bool CompleteBmp(const std::string& path, int width, int height) {
  const std::vector<unsigned char> b = ReadFile(path);
  const std::size_t size = 54 + std::size_t{4} * width * height;
  return b.size() == size && b[0] == 'B' && b[1] == 'M' &&
         (b[2] | b[3] << 8 | b[4] << 16 | std::size_t{b[5]} << 24) == size;
}

}  // namespace

TEST(NewFile, UnnamedFilesShowNoOtherNameEvenWhenReplacing) {
  TempFolder folder;
  testing_support::WhiteBitmap(3, 3)->SaveToFile(folder / "old.bmp");
  FolderWatch watch(folder.Path());
  testing_support::WhiteBitmap(20, 10)->SaveToFile(folder / "a.bmp");
  testing_support::WhiteBitmap(20, 10)->SaveToFile(folder / "old.bmp");
  const std::set<std::string> seen = watch.NamesSeen();
  EXPECT_TRUE(seen.count("a.bmp"));
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.bmp", "old.bmp"}));
  EXPECT_TRUE(CompleteBmp(folder / "old.bmp", 20, 10)) << "replaced";
  // Replacing an existing name passes through one short-lived temporary link.
  for (const std::string& name : seen) {
    EXPECT_TRUE(name == "a.bmp" || name == "old.bmp" || name.rfind(".ondrava-", 0) == 0) << name;
  }
  EXPECT_LE(seen.size(), 3u);
}

TEST(NewFile, TheNamedWayUsesAShortTemporaryNameAndLeavesNoneBehind) {
  const FilesWritten named(false);
  TempFolder folder;
  testing_support::WhiteBitmap(3, 3)->SaveToFile(folder / "old.bmp");
  FolderWatch watch(folder.Path());
  testing_support::WhiteBitmap(20, 10)->SaveToFile(folder / "old.bmp");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.bmp"});
  EXPECT_TRUE(CompleteBmp(folder / "old.bmp", 20, 10));
  const std::set<std::string> seen = watch.NamesSeen();
  ASSERT_EQ(seen.size(), 2u) << "the temporary name and the file's own";
  EXPECT_EQ(seen.begin()->rfind(".ondrava-", 0), 0u);
  EXPECT_EQ(seen.begin()->size(), 15u);
}

TEST(NewFile, NamesAtTheFileSystemsLimitAreWrittenBothWays) {
  for (const bool unnamed : {true, false}) {
    const FilesWritten way(unnamed);
    TempFolder folder;
    const std::string longest = std::string(251, 'n') + ".bmp";  // 255 bytes
    testing_support::WhiteBitmap(4, 4)->SaveToFile(folder / longest);
    testing_support::WhiteBitmap(5, 4)->SaveToFile(folder / longest);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{longest}) << (unnamed ? "unnamed" : "named");
    EXPECT_TRUE(CompleteBmp(folder / longest, 5, 4));
    EXPECT_THROW(testing_support::WhiteBitmap(4, 4)->SaveToFile(folder / ("x" + longest)),
                 EFileError)
        << "a name beyond the limit is refused, not shortened";
  }
}

// A child process saves 40 frames of 1500 × 900 over and over; it is killed
// once a few files are there, most likely in the middle of one.
TEST(NewFile, AProcessKilledWhileSavingLeavesOnlyCompleteFiles) {
  TempFolder folder;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const auto frame = testing_support::WhiteBitmap(1500, 900);
    for (;;) {
      for (int k = 1; k <= 40; ++k) {
        frame->SaveToFile(folder /
                          ("k" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".bmp"));
      }
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (folder.Names().size() < 3 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::vector<std::string> names = folder.Names();
  EXPECT_GE(names.size(), 3u);
  for (const std::string& name : names) {
    EXPECT_EQ(name.size(), 7u) << name;
    EXPECT_EQ(name[0], 'k') << name;
    EXPECT_TRUE(CompleteBmp(folder / name, 1500, 900)) << name;
  }
}
