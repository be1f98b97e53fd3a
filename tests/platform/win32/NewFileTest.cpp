// New files on Windows: whole under their names, replacing older ones, with
// any Unicode name and beyond 260 characters; nothing left of a file given up
// or refused, and no temporary beside the files; a rename that another
// program holds up for a moment is tried again.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/pure/Exceptions.h"
#include "platform/pure/NewFile.h"
#include "tests/support/Files.h"

using testing_support::ReadFile;
using testing_support::TempFolder;

namespace {

void Save(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  platform::NewFile file(name);
  file.Write(bytes.data(), bytes.size());
  file.Commit();
}

}  // namespace

TEST(NewFileOnWindows, WritesWholeFilesUnderEveryNameAndReplacesOlderOnes) {
  const TempFolder folder;
  const std::string deep = folder / (std::string(120, 'd') + "/" + std::string(120, 'e'));
  std::filesystem::create_directories(testing_support::PathOf(deep));
  const std::vector<std::uint8_t> first(70000, 1), second(5, 2);
  for (const std::string& name :
       {folder / "x01.bmp", folder / "Bilder über Spirale01.bmp", folder / "Ω ß 🙂01.bmp",
        deep + "/" + std::string(100, 'l') + "01.bmp"}) {
    SCOPED_TRACE(name);
    Save(name, first);
    Save(name, second);
    EXPECT_EQ(ReadFile(name), std::vector<unsigned char>(second.begin(), second.end()));
    const std::filesystem::path path = testing_support::PathOf(name);
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
      EXPECT_EQ(testing_support::NameOf(entry.path().filename()).rfind(".ondrava-", 0),
                std::string::npos)
          << "a temporary is left";
    }
  }
  EXPECT_GT((deep + "/" + std::string(100, 'l')).size(), 260u);
}

TEST(NewFileOnWindows, AFileGivenUpOrRefusedLeavesNothingAndKeepsTheOlderOne) {
  const TempFolder folder;
  Save(folder / "kept.bmp", {7, 7});
  {
    platform::NewFile abandoned(folder / "kept.bmp");
    const std::uint8_t byte = 9;
    abandoned.Write(&byte, 1);
  }
  // Also those that Windows' own paths refuse and "\\?\" paths would not:
  // a stream of "a", devices' names with any extension, a trailing space.
  for (const std::string name :
       {"a<b.bmp", "a|b.bmp", "a?b.bmp", "a*b.bmp", "a\"b.bmp", "a:b.bmp", "CON.bmp", "nul.bmp",
        "Com1.txt.bmp", "LPT9 .bmp", "aux", "bmp ", "a\x01.bmp", "PRN/x01.bmp"}) {
    try {
      Save(folder / name, {1});
      ADD_FAILURE() << name << " was accepted";
    } catch (const EFileError& error) {
      EXPECT_NE(std::string(error.what()).find("kann nicht erstellt werden"), std::string::npos)
          << error.what();
    }
  }
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"kept.bmp"});
  EXPECT_EQ(ReadFile(folder / "kept.bmp"), (std::vector<unsigned char>{7, 7}));
}

TEST(NewFileOnWindows, NamesThatOnlyLookLikeRefusedOnesAreWritten) {
  const TempFolder folder;
  const std::vector<std::string> names{"CON01.bmp", "COM10.bmp", "console.bmp", ".ondrava.bmp",
                                       "a b.bmp"};
  for (const std::string& name : names) Save(folder / name, {1});
  // A "." part, and the folder's own path with its drive's colon.
  Save(folder / "./x.bmp", {2});
  std::vector<std::string> expected = names;
  expected.push_back("x.bmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Names(), expected);
}

// A virus scanner that holds the older file without sharing it for a moment.
TEST(NewFileOnWindows, ARenameHeldUpByAnotherProgramIsTriedAgain) {
  const TempFolder folder;
  Save(folder / "x.bmp", {1});
  HANDLE held = CreateFileW(testing_support::PathOf(folder / "x.bmp").c_str(), GENERIC_READ, 0,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  int retries = 0;
  platform::SetRenameRetryObserver([&] {
    if (retries++ == 0) CloseHandle(held);
  });
  EXPECT_NO_THROW(Save(folder / "x.bmp", {2}));
  platform::SetRenameRetryObserver(nullptr);
  if (retries == 0) CloseHandle(held);
  EXPECT_GE(retries, 1) << "the held file refused the first rename";
  EXPECT_EQ(ReadFile(folder / "x.bmp"), (std::vector<unsigned char>{2}));
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"x.bmp"});
}
