// Faults where the program promises behaviour: frames that cannot be had
// while building a new sequence and while rebuilding, a file that cannot be
// written midway through saving, and an exception in the playback thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "tests/support/FakeTime.h"
#include "tests/support/Files.h"
#include "tests/support/PanelFixture.h"
#include "tests/support/VideoFixture.h"

using testing_support::Click;
using testing_support::Eventually;
using testing_support::FailAllocationsAfter;
using testing_support::MessageLog;

// The tests plant a fault just ahead of the click or slider move that meets it, then look at the
// sequence left in Form2, at its VideoThread and at the message log. Allocation failures are
// counted, so the frame at which building breaks off is known; a folder in a file's place breaks a
// save, and a throwing observer breaks drawing. Where playback is started again afterwards, it
// shows that the window is still usable after the fault.
class Fault : public testing_support::PanelFixture {};

TEST_F(Fault, ANewSequenceThatCannotBeBuiltLeavesThePreviousOneStopped) {
  Click(*Form1->Flussspirale);
  TBildSequenz* const previous = Form2->Sequenz.get();
  // Seven of the 16 new frames get their memory and the eighth does not, so building breaks off
  // with the new sequence half made. The pointer comparison below shows that it never takes the
  // old one's place.
  FailAllocationsAfter(7);
  Click(*Form1->Flussflicker);
  EXPECT_EQ(Form2->Sequenz.get(), previous);
  EXPECT_EQ(previous->Bilder.size(), 16u);
  EXPECT_EQ(Form2->VideoThread, nullptr) << "playback stays stopped";
  ASSERT_EQ(MessageLog().size(), 1u);
  EXPECT_EQ(MessageLog()[0].kind, TMessageKind::Error);
  EXPECT_NE(MessageLog()[0].text.find("200 × 200"), std::string::npos) << MessageLog()[0].text;
}

TEST_F(Fault, ARebuildThatFailsKeepsWhatWasMadeAndStartsNothing) {
  Click(*Form1->Flussspirale);
  FailAllocationsAfter(5);
  Form1->TrackBar2->Position = 30;
  ASSERT_EQ(Form2->Sequenz->Bilder.size(), 30u);
  // The vector has its full new length at once; slots 0 to 4 hold the five frames that were made
  // and slots 5 to 29 stay null.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Form2->Sequenz->GetBild(i) != nullptr, i < 5) << i;
  EXPECT_EQ(Form2->VideoThread, nullptr) << "the restart after the rebuild does not run";
  EXPECT_EQ(MessageLog().size(), 1u);
  // Played later anyway, the empty slots are skipped.
  platform::SetAllocationGate(nullptr);
  auto time = std::make_shared<testing_support::FakeTime>();
  platform::SetTimeSource(time);
  time->SetMilliseconds(10 * 40);  // frame 10: an empty slot
  const std::uint64_t drawn = Form2->Canvas->DrawCount();
  Form2->StartVideo();
  const std::int64_t reads = time->Reads();
  // Further clock reads show that the thread goes round its loop; without this wait an unchanged
  // draw count could just mean that it had not started.
  ASSERT_TRUE(Eventually([&] { return time->Reads() > reads + 3; }));
  EXPECT_EQ(Form2->Canvas->DrawCount(), drawn);
  // 31 delays of 40 ms make index 31, which wraps round the 30 slots to 1, one of the five filled
  // ones.
  time->SetMilliseconds(31 * 40);  // frame 1
  EXPECT_TRUE(Eventually([&] { return Form2->Canvas->DrawCount() == drawn + 1; }));
}

TEST_F(Fault, AFileThatCannotBeWrittenMidwayKeepsTheFilesBeforeAndStaysStopped) {
  testing_support::TempFolder folder;
  Click(*Form1->Flussspirale);
  // A folder of that name makes the fifth file impossible to open, while the four before it can be
  // written. It also appears in the listing below.
  std::filesystem::create_directory(folder / "x05.bmp");
  platform::SetSaveDialogAnswer(
      [&](const platform::SaveDialogRequest&) { return std::optional<std::string>(folder / "x"); });
  Click(*Form1->ButtonSpeichern);
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"x01.bmp", "x02.bmp", "x03.bmp", "x04.bmp", "x05.bmp"}));
  for (const char* name : {"x01.bmp", "x02.bmp", "x03.bmp", "x04.bmp"}) {
    // 54 bytes of BMP headers and 200 × 200 pixels of 4 bytes: 54 + 160000.
    EXPECT_EQ(std::filesystem::file_size(testing_support::PathOf(folder / name)), 160054u) << name;
  }
  EXPECT_EQ(Form2->VideoThread, nullptr);
  ASSERT_EQ(MessageLog().size(), 1u);
  EXPECT_NE(MessageLog()[0].text.find("x05.bmp"), std::string::npos);
  Click(*Form1->Flussspirale);
  EXPECT_NE(Form2->VideoThread, nullptr) << "the program goes on";
}

TEST_F(Fault, AnExceptionWhileDrawingEndsThePlaybackThreadQuietly) {
  // Set before the click, so that the first frame drawn already throws, on the playback thread.
  Form2->Canvas->SetDrawObserver([](const TBitmap*) { throw std::runtime_error("draw failed"); });
  Click(*Form1->Flussspirale);
  ASSERT_NE(Form2->VideoThread, nullptr);
  EXPECT_TRUE(Eventually([] { return Form2->VideoThread->Finished(); }));
  EXPECT_NE(Form2->VideoThread, nullptr) << "stays set until the next StopVideo";
  EXPECT_TRUE(MessageLog().empty()) << "without a message";
  Form2->Canvas->SetDrawObserver(nullptr);
  Click(*Form1->ButtonStop);  // finds the thread finished
  EXPECT_EQ(Form2->VideoThread, nullptr);
  // The canvas lock was released: the next playback draws.
  Click(*Form1->Flussspirale);
  EXPECT_TRUE(Eventually([] { return Form2->Canvas->DrawCount() >= 2; }));
}
