// Playback: the frame index from the time of day, the thread drawing onto the
// window, and the video window's own reactions, with the invariant of the
// window's state checked after every step.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/pure/Clock.h"
#include "platform/window/TestInput.h"
#include "tests/support/FakeTime.h"
#include "tests/support/Hooks.h"
#include "tests/support/Invariant.h"
#include "tests/support/Pixels.h"
#include "tests/support/VideoFixture.h"
#include "video/Videofenster.h"

using testing_support::At;
using testing_support::Eventually;
using testing_support::FakeTime;

namespace {

bool Shows(const TBitmap* frame) {
  return frame && Form2->Canvas->CopySurface().pixels == frame->SharedPixels();
}

}  // namespace

TEST(Bildindex, FromTheTimeOfDay) {
  struct Case {
    std::int64_t ms;
    std::int32_t delay, count;
    std::int64_t expected;
  };
  const std::vector<Case> cases = {
      {At(0, 0, 1, 10), 40, 16, 9},
      {At(0, 0, 1, 39), 40, 16, 9},
      {At(0, 0, 1, 41), 40, 16, 10},
      {At(0, 0, 1, 0), 40, 16, 8},  // the double falls short
      {At(0, 0, 1, 40), 40, 16, 10},
      {0, 40, 16, 0},  // midnight
      {At(0, 0, 1, 10), 100, 16, 10},
      {At(0, 0, 1, 10), 1, 4, 2},
      {At(23, 59, 59, 999), 300, 40, (86399999 / 300) % 40},
  };
  const testing_support::RestoredHooks restored;
  auto fake = std::make_shared<FakeTime>();
  platform::SetTimeSource(fake);
  for (const Case& c : cases) {
    fake->SetMilliseconds(c.ms);
    EXPECT_EQ(TVideoThread::Bildindex(Time(), c.delay, c.count), c.expected)
        << c.ms << " ms, delay " << c.delay << ", " << c.count << " frames";
  }
}

class Wiedergabe : public testing_support::VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    platform::SetTimeSource(time_);
    time_->SetMilliseconds(At(0, 0, 1, 10));
  }
  void PlaySpiral() {
    Form2->Sequenz = TBildSequenz::Create<TFlussspirale>();
    Form2->StartVideo();
  }
  std::shared_ptr<FakeTime> time_ = std::make_shared<FakeTime>();
};

TEST_F(Wiedergabe, DrawsTheFrameOfTheMomentAndFollowsTheClock) {
  PlaySpiral();
  EXPECT_INVARIANT();
  ASSERT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(9)); })) << "first pass draws";
  time_->SetMilliseconds(At(0, 0, 1, 39));
  time_->SetMilliseconds(At(0, 0, 1, 41));
  EXPECT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(10)); }));
  // Right at a multiple the rounded time of day may still give the previous
  // index; a millisecond later it never does.
  time_->SetMilliseconds(At(0, 0, 1, 80));
  time_->SetMilliseconds(At(0, 0, 1, 81));
  EXPECT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(11)); }));
}

// Starting right on a multiple whose index lags: the next millisecond already
// belongs to the next frame, which must not wait for the next multiple.
TEST_F(Wiedergabe, AStartOnALaggingMultipleShowsTheNextFrameAMillisecondLater) {
  time_->SetMilliseconds(At(0, 0, 1, 0));  // 24.999…: frame 8
  PlaySpiral();
  ASSERT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(8)); }));
  time_->SetMilliseconds(At(0, 0, 1, 1));  // 25: frame 9, due until 1.040
  EXPECT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(9)); }));
}

// The moments are chosen so that the old delay would give other frames.
TEST_F(Wiedergabe, ANewDelayTakesEffectAtOnce) {
  PlaySpiral();  // 1.010 at 40 ms: 25 mod 16 = frame 9
  ASSERT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(9)); }));
  Form2->Verzoegerung = 100;  // 1010 / 100 = 10
  EXPECT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(10)); }));
  time_->SetMilliseconds(At(0, 0, 1, 130));  // 11 at 100 ms; 28 mod 16 = 12 at 40 ms
  EXPECT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(11)); }));
  EXPECT_EQ(Form2->VideoThread->Verzoegerung, 100);
}

// The sleep until the next multiple ends when the time of day goes back.
TEST_F(Wiedergabe, AClockThatGoesBackEndsTheSleepWithTheRightFrame) {
  struct Case {
    const char* what;
    std::int64_t before, after, frame_before, frame_after;
  };
  const std::vector<Case> cases = {
      {"set back", At(0, 0, 1, 10), At(0, 0, 0, 500), 9, 12},
      {"midnight", At(23, 59, 59, 990), 0, (86399990 / 40) % 16, 0},
  };
  for (const Case& c : cases) {
    time_->SetMilliseconds(c.before);
    PlaySpiral();
    const auto frame_before = static_cast<int>(c.frame_before);
    const auto frame_after = static_cast<int>(c.frame_after);
    ASSERT_TRUE(Eventually([&] { return Shows(Form2->Sequenz->GetBild(frame_before)); })) << c.what;
    time_->SetMilliseconds(c.after);
    EXPECT_TRUE(Eventually([&] { return Shows(Form2->Sequenz->GetBild(frame_after)); })) << c.what;
    Form2->StopVideo();
  }
}

TEST_F(Wiedergabe, RestartShowsTheFrameOfTheNewMoment) {
  PlaySpiral();
  ASSERT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(9)); }));
  Form2->StopVideo();
  EXPECT_INVARIANT();
  time_->SetMilliseconds(At(0, 0, 5, 0) + 1);  // 5001 / 40 = 125, 125 mod 16 = 13
  Form2->StartVideo();
  EXPECT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(13)); }));
  EXPECT_INVARIANT();
}

// The window paints the frame it was given 1:1, also after the sequence is gone.
TEST_F(Wiedergabe, ShownPixelsOutliveTheSequence) {
  PlaySpiral();
  ASSERT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(9)); }));
  const TBitmap& frame = *Form2->Sequenz->GetBild(9);
  std::vector<std::pair<int, int>> black, white;
  for (int y = 0; y < frame.Height; ++y) {
    for (int x = 0; x < frame.Width; ++x) {
      (frame.PixelAt(x, y) == testing_support::kBlack ? black : white).emplace_back(x, y);
    }
  }
  ASSERT_FALSE(black.empty());
  ASSERT_FALSE(white.empty());
  const std::vector<std::pair<int, int>> probes = {
      black.front(), black[black.size() / 2], black.back(),
      white.front(), white[white.size() / 2], white.back()};
  std::vector<platform::Pixel> expected;
  for (const auto& [x, y] : probes) expected.push_back(frame.PixelAt(x, y) & 0xFFFFFFu);
  Form2->StopVideo();
  Form2->Sequenz.reset();
  for (std::size_t k = 0; k < probes.size(); ++k) {
    const auto [x, y] = probes[k];
    EXPECT_EQ(platform::test_input::ShownPixel(*Form2, x, y), expected[k]) << x << "," << y;
  }
}

TEST_F(Wiedergabe, FramesWithoutPixelsDrawNothing) {
  Form2->ClientWidth = 0;
  PlaySpiral();
  const std::int64_t reads = time_->Reads();
  ASSERT_TRUE(Eventually([&] { return time_->Reads() > reads + 5; })) << "the thread runs";
  // Wine's X11 driver gives every window at least one column (X has no empty windows).
  if (Form2->ClientWidth > 0) GTEST_SKIP() << "the window system refused an empty client area";
  EXPECT_EQ(Form2->Canvas->DrawCount(), 0u);
}

TEST_F(Wiedergabe, ResizingWhilePlayingRebuildsAndPlaysOn) {
  PlaySpiral();
  Form2->ClientWidth = 300;
  ASSERT_TRUE(Eventually([] { return Form2->Sequenz->Breite == 300; }));
  EXPECT_NE(Form2->VideoThread, nullptr);
  EXPECT_INVARIANT();
  EXPECT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(9)); }));
}

TEST_F(Wiedergabe, ResizingWithoutASequenceBuildsAndStartsNothing) {
  Form2->Show();
  Form2->ClientWidth = 320;
  Application->ProcessMessages();
  EXPECT_EQ(Form2->Sequenz, nullptr);
  EXPECT_EQ(Form2->VideoThread, nullptr);
  EXPECT_INVARIANT();
}

TEST_F(Wiedergabe, AKeyThatTypesACharacterHidesTheWindowAndStopsPlayback) {
  PlaySpiral();
  platform::test_input::PressKey(*Form2, vkShift);
  EXPECT_TRUE(Form2->Visible);
  EXPECT_NE(Form2->VideoThread, nullptr);
  platform::test_input::TypeCharacter(*Form2, U'a');
  EXPECT_FALSE(Form2->Visible);
  EXPECT_EQ(Form2->VideoThread, nullptr);
  EXPECT_NE(Form2->Sequenz, nullptr) << "closing keeps the sequence";
  EXPECT_INVARIANT();
}

// F11 types no character: it fills the screen, and returns to the window as it was.
TEST_F(Wiedergabe, F11FillsTheScreenAndReturnsPlayingInStep) {
  PlaySpiral();
  int builds = 0;
  std::vector<std::pair<int, int>> sizes;
  Form2->OnResize = [&](TObject* Sender) {
    builds += Form2->Sequenz ? 1 : 0;
    if (Form2->Sequenz) sizes.emplace_back(Form2->ClientWidth, Form2->ClientHeight);
    Form2->FormResize(Sender);
  };
  const platform::test_input::ScreenSize screen = platform::test_input::ScreenOf(*Form2);
  platform::test_input::PressKey(*Form2, vkF11);
  EXPECT_TRUE(Form2->Visible) << "F11 closes nothing";
  EXPECT_TRUE(Form2->FullScreen);
  ASSERT_TRUE(Eventually([&] { return Form2->Sequenz->Breite == screen.width; }));
  EXPECT_EQ(Form2->Sequenz->Hoehe, screen.height);
  EXPECT_EQ(builds, 1) << "one rebuild for the change to full screen";
  EXPECT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(9)); })) << "in step";
  EXPECT_INVARIANT();
  // A click restores a maximised window; in full screen it changes nothing visible.
  Form2->FormClick(Form2);
  EXPECT_TRUE(Form2->FullScreen);
  builds = 0;
  sizes.clear();
  platform::test_input::PressKey(*Form2, vkF11);
  EXPECT_FALSE(Form2->FullScreen);
  ASSERT_TRUE(Eventually([] { return Form2->Sequenz->Breite == 200; }));
  // The way back is one rebuild too; a window manager that frames the window
  // again after the fact (openbox, for Wine) can take it through the full
  // screen's size once more, a real resize each time, but no rebuild is for
  // the size the frames have already.
  EXPECT_GE(builds, 1) << "and one for the way back";
  for (std::size_t k = 1; k < sizes.size(); ++k) EXPECT_NE(sizes[k], sizes[k - 1]) << k;
  EXPECT_NE(Form2->VideoThread, nullptr);
  EXPECT_INVARIANT();
}

// Building shows the wait cursor over the windows, and it goes on every way out.
TEST_F(Wiedergabe, BuildingShowsTheWaitCursorUntilItEndsOrFails) {
  std::vector<bool> seen;
  platform::SetAllocationGate([&](std::size_t) {
    seen.push_back(platform::test_input::WaitCursorShown());
    return seen.size() < 20;
  });
  PlaySpiral();
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.front());
  EXPECT_FALSE(platform::test_input::WaitCursorShown()) << "after the build";
  EXPECT_ANY_THROW(Form2->Sequenz = TBildSequenz::Create<TFlussflicker>());
  EXPECT_TRUE(seen.back());
  EXPECT_FALSE(platform::test_input::WaitCursorShown()) << "after a build that failed";
}

TEST_F(Wiedergabe, DoubleClickIsOneClickThenOneDoubleClick) {
  PlaySpiral();
  int clicks = 0, double_clicks = 0;
  Form2->OnClick = [&](TObject* Sender) {
    ++clicks;
    Form2->FormClick(Sender);
  };
  Form2->OnDblClick = [&](TObject* Sender) {
    ++double_clicks;
    Form2->FormDblClick(Sender);
  };
  platform::test_input::DoubleClickAt(*Form2, 50, 50);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(double_clicks, 1);
  EXPECT_EQ(Form2->WindowState, wsMaximized);
  ASSERT_TRUE(Eventually([] { return Form2->ClientWidth > 200; }));
  ASSERT_TRUE(Eventually([] { return Form2->Sequenz->Breite == Form2->ClientWidth; }));
  EXPECT_INVARIANT();

  platform::test_input::ClickAt(*Form2, 50, 50);
  EXPECT_EQ(Form2->WindowState, wsNormal);
  ASSERT_TRUE(Eventually([] { return Form2->Sequenz->Breite == 200; }));
  EXPECT_NE(Form2->VideoThread, nullptr);
  EXPECT_INVARIANT();
}

TEST_F(Wiedergabe, ClosingStopsPlaybackAndKeepsTheSequence) {
  PlaySpiral();
  Form2->Close();
  EXPECT_FALSE(Form2->Visible);
  EXPECT_EQ(Form2->VideoThread, nullptr);
  EXPECT_NE(Form2->Sequenz, nullptr);
  EXPECT_INVARIANT();
}

// Showing the window during a build may report a resize before the new
// sequence is in place: it must neither rebuild the old one nor start a thread.
TEST_F(Wiedergabe, AResizeReportedWhileBuildingChangesNothing) {
  PlaySpiral();
  Form2->StopVideo();
  Form2->Visible = false;
  Form2->ClientWidth = 260;  // reported when the build shows the window
  TBildSequenz* const alt = Form2->Sequenz.get();
  const TBitmap* const altes_bild = alt->GetBild(0);
  auto neu = TBildSequenz::Create<TFlussflicker>();
  EXPECT_EQ(alt->GetBild(0), altes_bild) << "the old sequence was rebuilt for nothing";
  EXPECT_EQ(alt->Breite, 200);
  EXPECT_EQ(neu->Breite, 260);
  EXPECT_EQ(Form2->VideoThread, nullptr);
  Form2->Sequenz = std::move(neu);
  Form2->StartVideo();
  EXPECT_INVARIANT();
}

// A modal dialog's event loop may deliver a resize while playback is held
// for saving: the frames follow the window, but nothing starts.
TEST_F(Wiedergabe, AResizeWhilePlaybackIsHeldRebuildsButStartsNothing) {
  PlaySpiral();
  {
    TForm2::TWiedergabepause pause(*Form2);
    EXPECT_EQ(Form2->VideoThread, nullptr);
    Form2->ClientWidth = 240;
    ASSERT_TRUE(Eventually([] { return Form2->Sequenz->Breite == 240; }));
    Form2->StartVideo();
    EXPECT_EQ(Form2->VideoThread, nullptr);
    EXPECT_INVARIANT();
  }
  Form2->StartVideo();
  EXPECT_NE(Form2->VideoThread, nullptr);
  EXPECT_INVARIANT();
}
