// The control panel on the offscreen platform: its layout, start-up state,
// every handler, the overlap rule, and the window state's invariant after
// any sequence of button presses.
#include <gtest/gtest.h>

#include "panel/OndravaNpas.h"
#include "panel/Start.h"
#include "platform/window/SaveDialog.h"
#include "platform/window/TestInput.h"
#include "tests/support/FakeTime.h"
#include "tests/support/Files.h"
#include "tests/support/Invariant.h"
#include "tests/support/MessageLog.h"
#include "tests/support/PanelFixture.h"
#include "video/Videofenster.h"

using testing_support::MessageLog;

using testing_support::Click;

// The tests work the panel as a user does, by clicking its buttons and moving its sliders, and
// read the result from both forms. Form1 holds the controls; Form2 holds the sequence, the delay,
// the frame count and the playback thread that they act on. Setting a slider's Position runs its
// change handler, so no separate call is needed for that. Pointers to the sequence's frames and to
// the thread serve as evidence: an unchanged one means that nothing was built or started anew.
// EXPECT_INVARIANT checks the window's state after actions that change it.
class Panel : public testing_support::PanelFixture {};

TEST_F(Panel, StartUpState) {
  EXPECT_FALSE(Form2->Visible);
  EXPECT_EQ(Form2->Left, 0);
  EXPECT_EQ(Form2->Top, 0);
  EXPECT_EQ(Form2->ClientWidth, 200);
  EXPECT_EQ(Form2->Verzoegerung, 40);
  EXPECT_EQ(Form2->Bildanzahl, 16);
  // Neither a sequence nor a thread exists until an animation button is clicked; the delay and the
  // count above are already valid for that first click.
  EXPECT_EQ(Form2->Sequenz, nullptr);
  EXPECT_EQ(Form2->VideoThread, nullptr);
  EXPECT_EQ(Form1->Label1->Caption, std::string("Verzögerung = 40 ms/Bild"));
  EXPECT_EQ(Form1->Label4->Caption, std::string("Bilder pro Sequenz = 16"));
}

TEST_F(Panel, FormAndControlsAsLaidOut) {
  EXPECT_EQ(Form1->Caption, std::string("Ondrava"));
  EXPECT_EQ(Form1->Width, 286);
  EXPECT_EQ(Form1->Height, 486);
  // The set is compared as a whole, so a maximize button would fail here as well as a missing one.
  EXPECT_EQ(Form1->BorderIcons, TBorderIcons() << biSystemMenu << biMinimize);
  struct Bounds {
    const TControl* control;
    int left, top, width, height, tab_order;
  };
  // Bounds are in control units, relative to the form. A tab order of -1 marks the labels, for
  // which the loop checks no order.
  const std::vector<Bounds> table = {
      {Form1->Label2.get(), 8, 152, 103, 13, -1},
      {Form1->Label3.get(), 8, 208, 262, 13, -1},
      {Form1->Flussspirale.get(), 8, 168, 169, 25, 0},
      {Form1->Flussflicker.get(), 8, 224, 169, 25, 1},
      {Form1->Flussspirnoise.get(), 8, 256, 169, 25, 2},
      {Form1->Flussstarnoise.get(), 8, 288, 169, 25, 3},
      {Form1->ButtonSpeichern.get(), 8, 328, 169, 25, 4},
      {Form1->ButtonStop.get(), 8, 392, 169, 25, 5},
      {Form1->ButtonEnde.get(), 8, 424, 169, 25, 6},
      {Form1->TrackBar1.get(), 8, 32, 177, 41, 7},
      {Form1->TrackBar2.get(), 8, 104, 177, 25, 8},
      {Form1->Button1.get(), 8, 360, 169, 25, 9},
  };
  for (const Bounds& b : table) {
    // The controls are reached through their common base, so one loop serves labels, buttons and
    // sliders alike.
    EXPECT_EQ(b.control->Left, b.left);
    EXPECT_EQ(b.control->Top, b.top);
    EXPECT_GE(b.control->Width, b.width) << "labels may grow to their caption";
    EXPECT_EQ(b.control->Height, b.height);
    if (b.tab_order >= 0) {
      EXPECT_EQ(b.control->TabOrder, b.tab_order);
    }
  }
  EXPECT_EQ(Form1->Flussflicker->Caption, std::string("Flicker Phantome (nur Rauschen)"));
  EXPECT_EQ(Form1->Label3->Caption,
            std::string("Demonstration Raum über Nachbarschaftsbeziehungen"));
  // The names mislead here: ButtonStop is the button labelled "Pause", and Button1 is the one
  // labelled "Stop", which also discards the sequence and hides the window.
  EXPECT_EQ(Form1->ButtonStop->Caption, std::string("Pause"));
  EXPECT_EQ(Form1->Button1->Caption, std::string("Stop"));
  EXPECT_EQ(Form1->TrackBar1->Min, 1);
  EXPECT_EQ(Form1->TrackBar1->Max, 300);
  EXPECT_EQ(Form1->TrackBar2->Min, 4);
  EXPECT_EQ(Form1->TrackBar2->Max, 40);
  EXPECT_EQ(Form1->TrackBar2->Frequency, 10);
  EXPECT_EQ(Form1->TrackBar2->LineSize, 1);
  EXPECT_EQ(Form1->TrackBar2->PageSize, 2);
  // Tab follows the tab order: from "Flicker + Stern" (3) to "Speichern" (4).
  EXPECT_EQ(platform::test_input::NextInTabOrder(*Form1->Flussstarnoise),
            Form1->ButtonSpeichern.get());
}

TEST_F(Panel, EveryCaptionFitsItsControl) {
  for (const TButton* button : {Form1->Flussspirale.get(), Form1->Flussflicker.get(),
                                Form1->Flussspirnoise.get(), Form1->Flussstarnoise.get()}) {
    EXPECT_LE(platform::test_input::CaptionWidth(*button), button->Width - 12)
        << std::string(button->Caption);
  }
  // The client width is in device pixels, the label's bounds in control units.
  const double scale = platform::test_input::DevicePixelsPerControlUnit(*Form1);
  // Both sides have to be in device pixels. A label at 8 that is 262 wide ends at 270 units, which
  // at 1.5 pixels per unit is pixel 405.
  EXPECT_LE((Form1->Label3->Left + Form1->Label3->Width) * scale, Form1->ClientWidth);
  EXPECT_LE(platform::test_input::CaptionWidth(*Form1->Label3), Form1->Label3->Width);
}

TEST_F(Panel, AnimationButtonsPlayOneSequenceWithOneThread) {
  auto time = std::make_shared<testing_support::FakeTime>();
  platform::SetTimeSource(time);
  // The order covers the changes that matter: from one animation straight to another, out of a
  // pause, out of a stop, and the same button twice in a row.
  std::vector<TButton*> sequence = {
      Form1->Flussspirale.get(),   Form1->Flussflicker.get(),   Form1->Flussspirnoise.get(),
      Form1->Flussstarnoise.get(), Form1->ButtonStop.get(),     Form1->Flussflicker.get(),
      Form1->Button1.get(),        Form1->Flussstarnoise.get(), Form1->Flussstarnoise.get()};
  for (TButton* button : sequence) {
    Click(*button);
    // Checked after every click and not just at the end, since a later click could hide a broken
    // state in between.
    EXPECT_INVARIANT();
  }
  EXPECT_TRUE(Form2->Visible);
  EXPECT_NE(dynamic_cast<TFlussstarnoise*>(Form2->Sequenz.get()), nullptr);
  EXPECT_NE(Form2->VideoThread, nullptr);
  EXPECT_GE(Form2->Left, Form1->Left + Form1->Width) << "beside the panel";
  // This is "Stop", so unlike after a pause the sequence must be gone too, and the window hidden.
  Click(*Form1->Button1);
  EXPECT_FALSE(Form2->Visible);
  EXPECT_EQ(Form2->Sequenz, nullptr);
  EXPECT_EQ(Form2->VideoThread, nullptr);
}

// What assistive technology is told: the sliders' labels, the panel told
// apart from the video window, and the animation on show.
TEST_F(Panel, NamesForAssistiveTechnology) {
  EXPECT_EQ(static_cast<TControl*>(Form1->Label1->FocusControl), Form1->TrackBar1.get());
  EXPECT_EQ(static_cast<TControl*>(Form1->Label4->FocusControl), Form1->TrackBar2.get());
  EXPECT_EQ(std::string(Form1->AccessibleName), "Bedienfeld");
  // Two animations one after the other, so that a name set once and never changed would fail on
  // the second.
  for (TButton* button : {Form1->Flussspirnoise.get(), Form1->Flussstarnoise.get()}) {
    Click(*button);
    EXPECT_EQ(std::string(Form2->AccessibleName), std::string(button->Caption));
  }
}

TEST_F(Panel, DelaySliderChangesSpeedWithoutRebuilding) {
  Click(*Form1->Flussspirale);
  // The frame and the thread are noted before the slider moves. A rebuild would replace the first
  // and a restart the second.
  const TBitmap* frame = Form2->Sequenz->GetBild(0);
  TVideoThread* thread = Form2->VideoThread.get();
  Form1->TrackBar1->Position = 100;
  EXPECT_EQ(Form1->Label1->Caption, std::string("Verzögerung = 100 ms/Bild"));
  EXPECT_EQ(Form2->Verzoegerung, 100);
  EXPECT_EQ(Form2->Sequenz->GetBild(0), frame);
  EXPECT_EQ(Form2->VideoThread.get(), thread);
}

TEST_F(Panel, CountSliderWithoutAnimationSetsTheNextCount) {
  Form1->TrackBar2->Position = 30;
  EXPECT_EQ(Form1->Label4->Caption, std::string("Bilder pro Sequenz = 30"));
  // The count is merely stored while there is no sequence; moving the slider neither builds one
  // nor opens playback. The click below then uses the stored 30.
  EXPECT_EQ(Form2->Sequenz, nullptr);
  EXPECT_EQ(Form2->VideoThread, nullptr);
  Click(*Form1->Flussflicker);
  EXPECT_EQ(Form2->Sequenz->Bilder.size(), 30u);
  EXPECT_INVARIANT();
}

TEST_F(Panel, CountSliderWhilePlayingRebuildsAndPlaysAgain) {
  Click(*Form1->Flussspirale);
  Form1->TrackBar2->Position = 20;
  EXPECT_EQ(Form2->Sequenz->Bilder.size(), 20u);
  EXPECT_NE(Form2->VideoThread, nullptr);
  EXPECT_INVARIANT();
  // A repeated report of the same position rebuilds again and stays consistent.
  Form1->TrackBar2Change(Form1->TrackBar2.get());
  EXPECT_INVARIANT();
}

TEST_F(Panel, OverlapRuleMovesTheVideoWindowBesideThePanel) {
  struct Case {
    int panel_left;
    int expected_video_left;
  };
  // The video window spans 100 to 500 and the panel is 286 wide. With the panel at 300 they
  // overlap, and the place to its left would begin at 300 - 400 = -100, so the video goes to the
  // panel's right edge, 586. With the panel at 450 there is room on the left, at 450 - 400 = 50.
  // At 500 the two edges just meet, and the video is at 100.
  for (const Case c : {Case{300, 586}, Case{450, 50}, Case{500, 100}}) {
    Form1->Left = c.panel_left;
    Form1->Top = 0;
    // start() may move the video window, so its place is set again for each case. The tops of 0
    // and 10 make the two windows overlap vertically, which leaves the horizontal positions to
    // decide.
    Form2->Left = 100;
    Form2->Top = 10;
    Form2->Width = 400;
    Form1->start();
    EXPECT_EQ(Form2->Left, c.expected_video_left) << "panel at " << c.panel_left;
  }
}

TEST_F(Panel, SavingWithoutAnimationAsksForOne) {
  Click(*Form1->ButtonSpeichern);
  // The message takes the place of the dialog: no answer for a save dialog has been set here.
  ASSERT_EQ(MessageLog().size(), 1u);
  EXPECT_EQ(MessageLog()[0].text, "Bitte zuerst eine Animation auswählen");
}

TEST_F(Panel, SavingResumesPlaybackUnlessAFileFails) {
  testing_support::TempFolder folder;
  Click(*Form1->Flussspirale);
  // The answer function runs inside the click on the save button, so it can look at the state
  // while the dialog counts as open.
  platform::SetSaveDialogAnswer([&](const platform::SaveDialogRequest&) {
    EXPECT_EQ(Form2->VideoThread, nullptr) << "stopped while the dialog is open";
    return std::optional<std::string>(folder / "s");
  });
  Click(*Form1->ButtonSpeichern);
  // One file for each of the 16 frames that a sequence has at the start.
  EXPECT_EQ(folder.Names().size(), 16u);
  EXPECT_NE(Form2->VideoThread, nullptr);

  platform::SetSaveDialogAnswer([&](const platform::SaveDialogRequest&) {
    // The folder "no" does not exist, so already the first file cannot be created.
    return std::optional<std::string>(folder / "no/s");
  });
  Click(*Form1->ButtonSpeichern);
  EXPECT_EQ(Form2->VideoThread, nullptr) << "a failed write leaves playback stopped";
  // One message for both saves together: the first, successful one reported nothing.
  ASSERT_EQ(MessageLog().size(), 1u);
  EXPECT_EQ(MessageLog()[0].kind, TMessageKind::Error);
  EXPECT_INVARIANT();
}

TEST_F(Panel, ClosingThePanelStopsPlayback) {
  Click(*Form1->Flussspirale);
  // Starts as false, so that the true expected below can only come from the handler.
  bool can_close = false;
  Form1->FormCloseQuery(Form1, can_close);
  EXPECT_TRUE(can_close);
  EXPECT_EQ(Form2->VideoThread, nullptr);
}
