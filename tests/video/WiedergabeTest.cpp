// Playback: the frame index from the time of day, the thread drawing onto the
// window, and the video window's own reactions, with the invariant of the
// window's state checked after every step.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include "../support/FakeTime.h"
#include "../support/VideoFixture.h"
#include "pure/Clock.h"
#include "qt/FormWidget.h"
#include "video/Videofenster.h"

using testing_support::At;
using testing_support::Eventually;
using testing_support::FakeTime;

namespace {

// A thread only while a sequence is set, with its count; at most one thread.
void ExpectInvariant() {
  EXPECT_LE(TThread::Running(), 1);
  if (Form2->VideoThread) {
    ASSERT_NE(Form2->Sequenz, nullptr);
    EXPECT_EQ(Form2->VideoThread->Bildanzahl, Form2->Bildanzahl);
    EXPECT_EQ(Form2->Sequenz->Bilder.size(), static_cast<std::size_t>(Form2->Bildanzahl));
  } else {
    EXPECT_TRUE(Eventually([] { return TThread::Running() == 0; }));
  }
}

bool Shows(const TBitmap* frame) {
  return frame && Form2->Canvas->TakeSurfaceForPaint().pixels == frame->SharedPixels();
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
  auto fake = std::make_shared<FakeTime>();
  platform::SetTimeSource(fake);
  for (const Case& c : cases) {
    fake->SetMilliseconds(c.ms);
    EXPECT_EQ(TVideoThread::Bildindex(Time(), c.delay, c.count), c.expected)
        << c.ms << " ms, delay " << c.delay << ", " << c.count << " frames";
  }
  platform::SetTimeSource(nullptr);
}

class Wiedergabe : public testing_support::VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    platform::SetTimeSource(time_);
    time_->SetMilliseconds(At(0, 0, 1, 10));
  }
  void TearDown() override {
    Form2->StopVideo();
    platform::SetTimeSource(nullptr);
    VideoFixture::TearDown();
  }
  void PlaySpiral() {
    Form2->Sequenz = TBildSequenz::Create<TFlussspirale>();
    Form2->StartVideo();
  }
  std::shared_ptr<FakeTime> time_ = std::make_shared<FakeTime>();
};

TEST_F(Wiedergabe, DrawsTheFrameOfTheMomentAndFollowsTheClock) {
  PlaySpiral();
  ExpectInvariant();
  ASSERT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(9)); })) << "first pass draws";
  time_->SetMilliseconds(At(0, 0, 1, 39));
  time_->SetMilliseconds(At(0, 0, 1, 41));
  EXPECT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(10)); }));

  Form2->Verzoegerung = 100;  // 1041 / 100 = 10
  time_->SetMilliseconds(At(0, 0, 1, 41) + 1);
  EXPECT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(10)); }));
  // Exactly at 1.100 the rounded time of day still gives 10; a millisecond later 11.
  time_->SetMilliseconds(At(0, 0, 1, 100));
  time_->SetMilliseconds(At(0, 0, 1, 101));
  EXPECT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(11)); }));
}

TEST_F(Wiedergabe, RestartShowsTheFrameOfTheNewMoment) {
  PlaySpiral();
  ASSERT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(9)); }));
  Form2->StopVideo();
  ExpectInvariant();
  time_->SetMilliseconds(At(0, 0, 5, 0) + 1);  // 5001 / 40 = 125, 125 mod 16 = 13
  Form2->StartVideo();
  EXPECT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(13)); }));
  ExpectInvariant();
}

TEST_F(Wiedergabe, ShownPixelsOutliveTheSequence) {
  PlaySpiral();
  ASSERT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(9)); }));
  const platform::Pixel centre = Form2->Sequenz->GetBild(9)->PixelAt(100, 100);
  Form2->StopVideo();
  Form2->Sequenz.reset();
  const TFormCanvas::Surface surface = Form2->Canvas->TakeSurfaceForPaint();
  ASSERT_NE(surface.pixels, nullptr);
  EXPECT_EQ(surface.pixels->Row(100)[100], centre);
  Form2->Widget().repaint();
}

TEST_F(Wiedergabe, FramesWithoutPixelsDrawNothing) {
  Form2->ClientWidth = 0;
  PlaySpiral();
  const std::int64_t reads = time_->Reads();
  ASSERT_TRUE(Eventually([&] { return time_->Reads() > reads + 5; })) << "the thread runs";
  EXPECT_EQ(Form2->Canvas->DrawCount(), 0u);
}

TEST_F(Wiedergabe, ResizingWhilePlayingRebuildsAndPlaysOn) {
  PlaySpiral();
  Form2->ClientWidth = 300;
  ASSERT_TRUE(Eventually([] { return Form2->Sequenz->Breite == 300; }));
  EXPECT_NE(Form2->VideoThread, nullptr);
  ExpectInvariant();
  EXPECT_TRUE(Eventually([] { return Shows(Form2->Sequenz->GetBild(9)); }));
}

TEST_F(Wiedergabe, ResizingWithoutASequenceBuildsAndStartsNothing) {
  Form2->Show();
  Form2->ClientWidth = 320;
  Application->ProcessMessages();
  EXPECT_EQ(Form2->Sequenz, nullptr);
  EXPECT_EQ(Form2->VideoThread, nullptr);
  ExpectInvariant();
}

TEST_F(Wiedergabe, AKeyThatTypesACharacterHidesTheWindowAndStopsPlayback) {
  PlaySpiral();
  QTest::keyClick(&Form2->Widget(), Qt::Key_Shift);
  EXPECT_TRUE(Form2->Visible);
  EXPECT_NE(Form2->VideoThread, nullptr);
  QTest::keyClick(&Form2->Widget(), Qt::Key_A);
  EXPECT_FALSE(Form2->Visible);
  EXPECT_EQ(Form2->VideoThread, nullptr);
  EXPECT_NE(Form2->Sequenz, nullptr) << "closing keeps the sequence";
  ExpectInvariant();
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
  QWidget* widget = &Form2->Widget();
  const QPointF at(50, 50);
  const auto send = [&](QEvent::Type type) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
  };
  send(QEvent::MouseButtonPress);
  send(QEvent::MouseButtonRelease);
  send(QEvent::MouseButtonDblClick);
  send(QEvent::MouseButtonRelease);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(double_clicks, 1);
  EXPECT_EQ(Form2->WindowState, wsMaximized);
  ASSERT_TRUE(Eventually([] { return Form2->ClientWidth > 200; }));
  ASSERT_TRUE(Eventually([] { return Form2->Sequenz->Breite == Form2->ClientWidth; }));
  ExpectInvariant();

  send(QEvent::MouseButtonPress);
  send(QEvent::MouseButtonRelease);
  EXPECT_EQ(Form2->WindowState, wsNormal);
  ASSERT_TRUE(Eventually([] { return Form2->Sequenz->Breite == 200; }));
  EXPECT_NE(Form2->VideoThread, nullptr);
  ExpectInvariant();
}

TEST_F(Wiedergabe, ClosingStopsPlaybackAndKeepsTheSequence) {
  PlaySpiral();
  Form2->Close();
  EXPECT_FALSE(Form2->Visible);
  EXPECT_EQ(Form2->VideoThread, nullptr);
  EXPECT_NE(Form2->Sequenz, nullptr);
  ExpectInvariant();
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
  ExpectInvariant();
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
    ExpectInvariant();
  }
  Form2->StartVideo();
  EXPECT_NE(Form2->VideoThread, nullptr);
  ExpectInvariant();
}
