// Saving a sequence as numbered BMP files or as one GIF: the names,
// cancelling, replacing, a file that cannot be written midway, the type the
// dialog keeps, and the notice for GIF frames shorter than players show.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/window/Events.h"
#include "platform/window/LongWork.h"
#include "platform/window/SaveDialog.h"
#include "tests/support/Files.h"
#include "tests/support/Pixels.h"
#include "tests/support/VideoFixture.h"
#include "video/Videofenster.h"

using testing_support::MessageLog;
using testing_support::TempFolder;

namespace {

std::vector<std::string> Numbered(const std::string& stem, int count) {
  std::vector<std::string> names;
  // Files count from 1 while frames count from 0, so frame 0 is "01". The leading zero keeps text
  // order equal to frame order up to 99: x02 comes before x10.
  for (int k = 1; k <= count; ++k)
    names.push_back(stem + (k < 10 ? "0" : "") + std::to_string(k) + ".bmp");
  return names;
}

}  // namespace

class Speichern : public testing_support::VideoFixture {
 protected:
  void TearDown() override {
    // The answer holds a pointer to this fixture, so it has to go before the fixture does.
    platform::SetSaveDialogAnswer(nullptr);
    // A test's own presenter may refer to that test's local variables, which no longer exist here.
    platform::SetProgressPresenter(testing_support::QuietProgress);
    VideoFixture::TearDown();
  }
  // The user confirms `name` in the dialog, of the type `type` (0: the one
  // the dialog shows); the dialog saw `asked`.
  void UserChooses(std::optional<std::string> name, int type = 0) {
    // Name and type are captured by value because the answer outlives this call. It stays in force
    // for every later save until another replaces it.
    platform::SetSaveDialogAnswer([this, name, type](const platform::SaveDialogRequest& request)
                                      -> std::optional<platform::SaveDialogChoice> {
      // Recorded before the answer is chosen, so a cancelled dialog is recorded as well.
      asked_ = request;
      if (!name) return std::nullopt;
      return platform::SaveDialogChoice(*name, type);
    });
  }
  // The count has to be set first, since Create makes as many frames as the window says at that
  // moment.
  void Build(int count) {
    Form2->Bildanzahl = count;
    Form2->Sequenz = TBildSequenz::Create<TFlussspirale>();
  }
  // Holds only the latest request; a test that saves twice must check the first one before the
  // second save.
  platform::SaveDialogRequest asked_;
  TempFolder folder_;
};

TEST_F(Speichern, NamesFollowTheChosenStem) {
  struct Case {
    std::string typed;
    int frames;
    std::vector<std::string> expected;
  };
  // The ending is dropped only when written in lower case: "x.bmp" gives x01.bmp, but "x.BMP"
  // stays whole and gives x.BMP01.bmp.
  std::vector<Case> cases = {
      {"x", 16, Numbered("x", 16)},
      {"x.bmp", 16, Numbered("x", 16)},
      {"x.BMP", 16, Numbered("x.BMP", 16)},
      {"x", 4, Numbered("x", 4)},
      {"x", 40, Numbered("x", 40)},
      {"Bilder über Spirale", 4, Numbered("Bilder über Spirale", 4)},
      // 250 bytes typed; the longest files, 249 + "01.bmp", reach the 255-byte limit.
      {std::string(246, 'l') + ".bmp", 4, Numbered(std::string(246, 'l'), 4)},
      {std::string(249, 'l'), 4, Numbered(std::string(249, 'l'), 4)},
  };
  // Quotes and asterisks are part of the name, where the system allows them in names.
  if (testing_support::NamesMayHold(R"("*?)"))
    cases.push_back({R"(a"b'c*?)", 4, Numbered(R"(a"b'c*?)", 4)});
  for (const Case& c : cases) {
    // A new folder for each case, so that the listing holds this case's files alone.
    TempFolder folder;
    Build(c.frames);
    UserChooses(folder / c.typed);
    Form2->Sequenz->Speichern([] {});
    EXPECT_EQ(folder.Names(), c.expected) << "typed " << c.typed;
    for (const std::string& name : folder.Names()) {
      // 54 bytes of headers and 200 × 200 pixels of 4 bytes: 54 + 160000 = 160054. A file cut
      // short would miss this size.
      EXPECT_EQ(std::filesystem::file_size(testing_support::PathOf(folder / name)), 160054u)
          << name;
    }
  }
  EXPECT_EQ(asked_.filter, "Bitmap (*.bmp)|*.bmp|GIF-Animation (*.gif)|*.gif");
  // The index counts from 1: Bitmap is 1, GIF is 2. All saves above left the type as the dialog
  // had it, so it is still 1.
  EXPECT_EQ(asked_.filter_index, 1) << "Bitmap the first time";
  EXPECT_TRUE(MessageLog().empty());
}

TEST_F(Speichern, TheGifTypeWritesOneFileAndTheDialogKeepsTheType) {
  struct Case {
    std::string typed, expected;
  };
  // Only a lower-case ".gif" counts as the ending here. ".bmp" is not exchanged for it but stays
  // part of the name, giving x.bmp.gif.
  for (const Case& c : {Case{"x", "x.gif"}, Case{"x.gif", "x.gif"}, Case{"x.GIF", "x.GIF.gif"},
                        Case{"x.bmp", "x.bmp.gif"}}) {
    TempFolder folder;
    Build(4);
    UserChooses(folder / c.typed, 2);
    Form2->Sequenz->Speichern([] {});
    EXPECT_EQ(folder.Names(), std::vector<std::string>{c.expected}) << "typed " << c.typed;
  }
  // No type is given, so the save uses the one the dialog proposes, which is GIF from the loop
  // above.
  UserChooses(folder_ / "y");
  Form2->Sequenz->Speichern([] {});
  EXPECT_EQ(asked_.filter_index, 2) << "the dialog opens with the type chosen before";
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"y.gif"});
  UserChooses(folder_ / "y", 1);
  Form2->Sequenz->Speichern([] {});
  EXPECT_EQ(folder_.Names().size(), 5u) << "y.gif and four BMP files";
  EXPECT_TRUE(MessageLog().empty());
}

TEST_F(Speichern, AGifWhoseFramesAreShorterThanPlayersShowSaysSo) {
  struct Case {
    int delay;
    bool notice;
  };
  // 19 and 20 lie on either side of the limit: 20 ms itself brings no notice.
  for (const Case c : {Case{15, true}, Case{19, true}, Case{20, false}, Case{40, false}}) {
    // Each case counts its own messages, so those of the case before have to go.
    MessageLog().clear();
    Build(4);
    // Set after the build and still effective, since the delay matters at saving and not for the
    // frames' pixels.
    Form2->Verzoegerung = c.delay;
    UserChooses(folder_ / "x", 2);
    Form2->Sequenz->Speichern([] {});
    ASSERT_EQ(MessageLog().size(), c.notice ? 1u : 0u) << c.delay << " ms";
    if (c.notice) {
      EXPECT_EQ(MessageLog()[0].text,
                "Die GIF-Datei zeigt jedes Bild 20 ms lang; kürzer zeigen Browser und "
                "Präsentationsprogramme GIF-Bilder nicht.");
      EXPECT_EQ(MessageLog()[0].kind, TMessageKind::Information);
    }
  }
}

TEST_F(Speichern, TheDialogOpensWithThePreviousName) {
  Build(4);
  UserChooses(folder_ / "first");
  Form2->Sequenz->Speichern([] {});
  EXPECT_EQ(asked_.initial_name, "");
  // The same answer is still in force. The name offered now is the one chosen before, without the
  // number or ending that the files received.
  Form2->Sequenz->Speichern([] {});
  EXPECT_EQ(asked_.initial_name, folder_ / "first");
}

TEST_F(Speichern, CancellingSaysSoAndWritesNothing) {
  Build(4);
  UserChooses(std::nullopt);
  Form2->Sequenz->Speichern([] {});
  EXPECT_TRUE(folder_.Names().empty());
  ASSERT_EQ(MessageLog().size(), 1u);
  EXPECT_EQ(MessageLog()[0].text, "Speichern nicht erfolgreich");
  EXPECT_EQ(MessageLog()[0].caption, "video_tests") << "the executable's name";
}

TEST_F(Speichern, SavingTwiceReplacesTheFilesAndChangesNoFrame) {
  Build(4);
  std::vector<std::vector<std::string>> before;
  // Taken as text before the first save, because the sequence's frames are the very objects that a
  // save could alter.
  for (const auto& bild : Form2->Sequenz->Bilder) before.push_back(testing_support::Picture(*bild));
  UserChooses(folder_ / "x");
  Form2->Sequenz->Speichern([] {});
  // Damages one file, so that its full size afterwards proves that the second save wrote it anew
  // and did not skip an existing name.
  std::filesystem::resize_file(folder_ / "x02.bmp", 10);
  Form2->Sequenz->Speichern([] {});
  EXPECT_EQ(folder_.Names(), Numbered("x", 4));
  EXPECT_EQ(std::filesystem::file_size(folder_ / "x02.bmp"), 160054u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(testing_support::Picture(*Form2->Sequenz->GetBild(i)), before[i]) << i;
  }
}

TEST_F(Speichern, AFileThatCannotBeWrittenEndsSavingThereAndIsReported) {
  Build(4);
  // A directory of that name cannot be written as a file whatever rights the user has, so the
  // failure is certain.
  std::filesystem::create_directory(folder_ / "x03.bmp");  // in the way of the third frame
  UserChooses(folder_ / "x");
  bool danach = false;
  // Run through Dispatch, as an event would be, so the failure arrives as an entry in the message
  // log and not as an exception in the test.
  platform::Dispatch([&danach] { Form2->Sequenz->Speichern([&danach] { danach = true; }); });
  EXPECT_FALSE(danach) << "playback stays stopped after a failed write";
  // There is no x04.bmp: saving ends at the failure and does not go on to the next frame.
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"x01.bmp", "x02.bmp", "x03.bmp"}));
  EXPECT_EQ(std::filesystem::file_size(folder_ / "x02.bmp"), 160054u);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "x03.bmp"));
  ASSERT_EQ(MessageLog().size(), 1u);
  EXPECT_EQ(MessageLog()[0].kind, TMessageKind::Error);
  // Only the path is looked for, since the rest of the text may depend on the system.
  EXPECT_NE(MessageLog()[0].text.find(folder_ / "x03.bmp"), std::string::npos)
      << MessageLog()[0].text;
}

TEST_F(Speichern, AFullDiskKeepsTheFilesBeforeCompleteAndWritesNoneAfter) {
  // 409600 bytes hold two files of 160054 (320108) but not a third, which would bring the total to
  // 480162.
  if (!folder_.MountSmallFileSystem(400 * 1024))
    GTEST_SKIP() << "mounting a tmpfs is not allowed here";
  Build(4);
  UserChooses(folder_ / "x");
  platform::Dispatch([] { Form2->Sequenz->Speichern([] {}); });
  // The third file had been begun when space ran out, yet no part of it may remain.
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"x01.bmp", "x02.bmp"}));
  for (const std::string& name : folder_.Names())
    EXPECT_EQ(std::filesystem::file_size(folder_ / name), 160054u);
  ASSERT_EQ(MessageLog().size(), 1u);
  EXPECT_NE(MessageLog()[0].text.find("x03.bmp"), std::string::npos);
}

TEST_F(Speichern, EmptySlotsOfAFailedBuildAreSkipped) {
  Build(4);
  // Set after the first build, so that build is complete and only the rebuild below runs short,
  // after two frames.
  testing_support::FailAllocationsAfter(2);
  EXPECT_ANY_THROW(Form2->Sequenz->Berechnen());
  // Lifts the limit again, so that the save itself cannot fail for want of memory.
  platform::SetAllocationGate(nullptr);
  UserChooses(folder_ / "x");
  Form2->Sequenz->Speichern([] {});
  // Slots 2 and 3 are empty and leave no file and no message; frames 0 and 1 keep their usual
  // numbers.
  EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"x01.bmp", "x02.bmp"}));
  EXPECT_TRUE(MessageLog().empty());
}

// The box shows each part as it begins; Abbrechen ends the saving once the
// file in hand is complete: the files before stay whole, none is begun after,
// and playback goes on as after a completed save.
TEST_F(Speichern, TheProgressCountsFileByFileAndAbbrechenKeepsTheFilesBefore) {
  struct Case {
    int type;
    int cancel_at;  // parts complete when Abbrechen is chosen; −1: never
    std::vector<std::string> expected;
  };
  // Cancelled at 0, the first BMP file is still written, so one remains. Cancelled at 3, three are
  // complete and the fourth is not begun.
  const Case cases[] = {
      {1, -1, Numbered("x", 6)}, {1, 0, {"x01.bmp"}}, {1, 3, Numbered("x", 3)},
      {2, -1, {"x.gif"}},        {2, 2, {}},  // one file: given up whole
  };
  for (const Case& c : cases) {
    TempFolder folder;
    Build(6);
    UserChooses(folder / "x", c.type);
    std::vector<std::pair<int, std::string>> shown;
    platform::SetProgressPresenter([&](int done, const std::string& text) {
      // Repeated calls with the same count are recorded once, with their first text, so the list
      // shows only the steps.
      if (shown.empty() || shown.back().first != done) shown.emplace_back(done, text);
      // True asks to cancel. The count is never −1, so that case runs to its end.
      return done == c.cancel_at;
    });
    bool danach = false;
    Form2->Sequenz->Speichern([&danach] { danach = true; });
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", cancelled at " << c.cancel_at);
    EXPECT_TRUE(danach);
    EXPECT_EQ(folder.Names(), c.expected) << "no partial file, no temporary";
    for (const std::string& name : folder.Names()) {
      // A GIF's size depends on how well its frames compress, so only the BMP files have a size
      // known beforehand.
      if (c.type == 1) {
        EXPECT_EQ(std::filesystem::file_size(folder / name), 160054u) << name;
      }
    }
    // Complete, the last part shown is the last one begun: nothing runs after it.
    const int last = c.cancel_at < 0 ? 5
                     : c.type == 1   ? static_cast<int>(c.expected.size())
                                     : c.cancel_at;
    ASSERT_FALSE(shown.empty());
    for (std::size_t k = 0; k < shown.size(); ++k) {
      EXPECT_EQ(shown[k].first, static_cast<int>(k)) << "every part in turn";
      // The text counts from one and the number from zero: with 2 parts done it reads "Bild 3 von
      // 6".
      EXPECT_EQ(shown[k].second, "Bild " + std::to_string(std::min<int>(k + 1, 6)) + " von 6");
    }
    // For BMP files cancelled at 0, the count still moves to 1 once that file is complete, and
    // then stops; cancelled at 3, it ends at 3. The GIF cancelled at 2 ends at 2, and an
    // uncancelled save at 5.
    EXPECT_EQ(shown.back().first, last);
  }
  EXPECT_TRUE(MessageLog().empty()) << "no error box after Abbrechen";
}
