// New files appear under their names only when complete: every name that
// ever shows in the folder, watched with inotify, on the unnamed way, on the
// named way for file systems that refuse unnamed files, and where unnamed
// files cannot be linked; names at the file system's limit; and a process
// killed while it saves fresh names and while it replaces older files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/pure/Bitmap.h"
#include "platform/pure/Exceptions.h"
#include "platform/pure/NewFile.h"
#include "tests/support/Files.h"
#include "tests/support/Pixels.h"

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
  explicit FilesWritten(platform::UnnamedFiles mode) { platform::SetUnnamedFiles(mode); }
  FilesWritten(const FilesWritten&) = delete;
  FilesWritten& operator=(const FilesWritten&) = delete;
  ~FilesWritten() { platform::SetUnnamedFiles(platform::UnnamedFiles::kUsed); }
};

struct Way {
  platform::UnnamedFiles mode;
  const char* name;
};
const Way kEveryWay[] = {{platform::UnnamedFiles::kUsed, "unnamed"},
                         {platform::UnnamedFiles::kRefused, "unnamed refused"},
                         {platform::UnnamedFiles::kNotLinkable, "unnamed not linkable"}};

// The name of frame k as the program numbers it: "k01.bmp" … "k40.bmp".
std::string FrameName(int k) {
  std::string name = k < 10 ? "k0" : "k";
  name += std::to_string(k);
  name += ".bmp";
  return name;
}

// A complete frame file of `width` × `height`: its size and its header's.
bool CompleteBmp(const std::string& path, int width, int height) {
  const std::uintmax_t size = 54 + std::uintmax_t{4} * width * height;
  std::error_code error;
  if (std::filesystem::file_size(path, error) != size || error) return false;
  std::ifstream in(path, std::ios::binary);
  unsigned char b[6] = {};
  in.read(reinterpret_cast<char*>(b), sizeof b);
  return in && b[0] == 'B' && b[1] == 'M' &&
         (b[2] | b[3] << 8 | b[4] << 16 | std::uintmax_t{b[5]} << 24) == size;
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
  const FilesWritten named(platform::UnnamedFiles::kRefused);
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

TEST(NewFile, EveryWayWritesCompleteFilesUnderTheirNamesWithTheOrdinaryMode) {
  const mode_t previous_umask = ::umask(027);
  for (const Way& way : kEveryWay) {
    const FilesWritten written(way.mode);
    TempFolder folder;
    testing_support::WhiteBitmap(3, 3)->SaveToFile(folder / "old.bmp");
    testing_support::WhiteBitmap(20, 10)->SaveToFile(folder / "new.bmp");
    testing_support::WhiteBitmap(20, 10)->SaveToFile(folder / "old.bmp");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"new.bmp", "old.bmp"})) << way.name;
    for (const char* name : {"new.bmp", "old.bmp"}) {
      EXPECT_TRUE(CompleteBmp(folder / name, 20, 10)) << way.name << ": " << name;
      EXPECT_EQ(std::filesystem::status(folder / name).permissions(),
                static_cast<std::filesystem::perms>(0640))
          << way.name << ": 0666 less the umask";
    }
  }
  ::umask(previous_umask);
}

TEST(NewFile, NamesAtTheFileSystemsLimitAreWrittenEveryWay) {
  for (const Way& way : kEveryWay) {
    const FilesWritten written(way.mode);
    TempFolder folder;
    const std::string longest = std::string(251, 'n') + ".bmp";  // 255 bytes
    testing_support::WhiteBitmap(4, 4)->SaveToFile(folder / longest);
    testing_support::WhiteBitmap(5, 4)->SaveToFile(folder / longest);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{longest}) << way.name;
    EXPECT_TRUE(CompleteBmp(folder / longest, 5, 4)) << way.name;
    EXPECT_THROW(testing_support::WhiteBitmap(4, 4)->SaveToFile(folder / ("x" + longest)),
                 EFileError)
        << way.name << ": a name beyond the limit is refused, not shortened";
    EXPECT_EQ(folder.Names(), std::vector<std::string>{longest}) << way.name << ": nothing left";
  }
}

// A child process saves 40 frames of 1500 × 900 over and over; it is killed
// once it has written a few, most likely in the middle of one. Into an empty
// folder: only complete files of the chosen names are left. Over 40 older
// files of another size: every name holds a complete file, old or new, and
// at most one temporary is left, complete, from the instant between the link
// and the rename.
TEST(NewFile, AProcessKilledWhileSavingLeavesOnlyCompleteFiles) {
  constexpr int kOldWidth = 1400;
  for (const bool replacing : {false, true}) {
    TempFolder folder;
    if (replacing) {
      const auto old = testing_support::WhiteBitmap(kOldWidth, 900);
      for (int k = 1; k <= 40; ++k) old->SaveToFile(folder / FrameName(k));
    }
    const auto new_files = [&] {
      int count = 0;
      for (const std::string& name : folder.Names()) {
        count += name[0] == 'k' && CompleteBmp(folder / name, 1500, 900);
      }
      return count;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Fresh names stay fresh however long the child runs; replacing goes round the 40.
      const auto frame = testing_support::WhiteBitmap(1500, 900);
      for (int k = 0;; ++k) frame->SaveToFile(folder / FrameName(replacing ? k % 40 + 1 : k + 1));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (new_files() < 3 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_GE(new_files(), 3);
    int strays = 0;
    for (const std::string& name : folder.Names()) {
      const bool complete =
          CompleteBmp(folder / name, 1500, 900) || CompleteBmp(folder / name, kOldWidth, 900);
      EXPECT_TRUE(complete) << name;
      if (name[0] == 'k' && name.ends_with(".bmp")) continue;
      ++strays;
      EXPECT_TRUE(replacing) << "a stray file among fresh names: " << name;
      EXPECT_EQ(name.rfind(".ondrava-", 0), 0u) << name;
    }
    EXPECT_LE(strays, 1);
    if (replacing) {
      EXPECT_EQ(folder.Names().size() - static_cast<std::size_t>(strays), 40u)
          << "every name still there";
    }
  }
}
