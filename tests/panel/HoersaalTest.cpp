// A panel that follows a lecture hall's leader: the state it reads and the
// state it is brought to, the controls it disables, and the leader's clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "panel/Hoersaal.h"
#include "panel/HoersaalGrenzen.h"
#include "panel/OndravaNpas.h"
#include "platform/pure/Clock.h"
#include "platform/pure/Random.h"
#include "tests/support/PanelFixture.h"
#include "video/Videofenster.h"

namespace {

class Hoersaal : public testing_support::PanelFixture {
 protected:
  void TearDown() override {
    HoersaalVerlassen();
    RandSeed = seed_before_;
    PanelFixture::TearDown();
  }

 private:
  std::uint32_t seed_before_ = RandSeed;
};

// Builds a state with the fields in the struct's order. The default of -1 for `bild` means that no
// frame is held, which is also what the panel reports while it plays.
THoersaalZustand Zustand(int animation, int bilder, int verzoegerung,
                         THoersaalWiedergabe wiedergabe, std::uint32_t zufall, int bild = -1) {
  return {animation, bilder, verzoegerung, wiedergabe, zufall, bild};
}

// Compares field by field, so that a failure names the field that differs, and goes on after a
// mismatch to show the others too.
void ErwarteGleich(const THoersaalZustand& a, const THoersaalZustand& b) {
  EXPECT_EQ(a.Animation, b.Animation);
  EXPECT_EQ(a.Bildanzahl, b.Bildanzahl);
  EXPECT_EQ(a.Verzoegerung, b.Verzoegerung);
  EXPECT_EQ(a.Wiedergabe, b.Wiedergabe);
  EXPECT_EQ(a.Zufall, b.Zufall);
  EXPECT_EQ(a.Bild, b.Bild);
}

}  // namespace

TEST_F(Hoersaal, AFollowedStateIsThePanelsStateAndItsNoiseTheLeadersAtAnySize) {
  const auto spielt = Zustand(2, 20, 55, THoersaalWiedergabe::Spielt, 123456789);
  ASSERT_TRUE(HoersaalFolgen(spielt));
  ErwarteGleich(HoersaalZustand(), spielt);
  // Animation 2 is the flicker sequence; the number in the state selects the class that is built.
  EXPECT_NE(dynamic_cast<TFlussflicker*>(Form2->Sequenz.get()), nullptr);
  EXPECT_EQ(Form1->Label4->Caption, std::string("Bilder pro Sequenz = 20"));
  EXPECT_EQ(Form1->Label1->Caption, std::string("Verzögerung = 55 ms/Bild"));
  EXPECT_TRUE(Form2->Visible);
  EXPECT_NE(Form2->VideoThread, nullptr);

  // The same state again builds nothing anew.
  const TBildSequenz* gebaut = Form2->Sequenz.get();
  ASSERT_TRUE(HoersaalFolgen(spielt));
  EXPECT_EQ(Form2->Sequenz.get(), gebaut);

  // A resize rebuilds from the leader's random state, not from where the generator stands.
  Form2->ClientWidth = 150;
  EXPECT_NE(Form2->Sequenz.get(), nullptr);
  EXPECT_EQ(Form2->Sequenz->Breite, 150);
  EXPECT_EQ(Form2->Sequenz->Zufallsbeginn, 123456789u);

  // Paused: the leader's held frame is drawn and held.
  const auto pausiert = Zustand(2, 20, 55, THoersaalWiedergabe::Pausiert, 123456789, 7);
  ASSERT_TRUE(HoersaalFolgen(pausiert));
  EXPECT_EQ(Form2->VideoThread, nullptr);
  EXPECT_EQ(Form2->GezeigtesBild, 7);
  ErwarteGleich(HoersaalZustand(), pausiert);

  // Another animation and random state; then stopped.
  const auto stern = Zustand(4, 20, 55, THoersaalWiedergabe::Spielt, 42);
  ASSERT_TRUE(HoersaalFolgen(stern));
  ErwarteGleich(HoersaalZustand(), stern);
  // A stopped state drops the sequence and hides the window, yet its frame count of 16 is still
  // taken over for the next animation.
  ASSERT_TRUE(HoersaalFolgen(Zustand(0, 16, 40, THoersaalWiedergabe::Gestoppt, 0)));
  EXPECT_EQ(Form2->Sequenz, nullptr);
  EXPECT_FALSE(Form2->Visible);
  EXPECT_EQ(Form2->Bildanzahl, 16);
}

TEST_F(Hoersaal, AStateThePanelCannotGiveChangesNothing) {
  const auto spielt = Zustand(3, 16, 40, THoersaalWiedergabe::Spielt, 5);
  ASSERT_TRUE(HoersaalFolgen(spielt));
  const TBildSequenz* gebaut = Form2->Sequenz.get();
  // Each state breaks one rule and is otherwise like the one being played. The values lie just
  // outside what is accepted: animations end at 4, counts run from 4 to 40, delays from 1 to 300
  // ms, and with 16 frames the last one that can be held is 15.
  for (const THoersaalZustand& falsch : {
           Zustand(5, 16, 40, THoersaalWiedergabe::Spielt, 5),
           Zustand(-1, 16, 40, THoersaalWiedergabe::Spielt, 5),
           Zustand(3, 3, 40, THoersaalWiedergabe::Spielt, 5),
           Zustand(3, 41, 40, THoersaalWiedergabe::Spielt, 5),
           Zustand(3, 16, 0, THoersaalWiedergabe::Spielt, 5),
           Zustand(3, 16, 301, THoersaalWiedergabe::Spielt, 5),
           Zustand(3, 16, 40, static_cast<THoersaalWiedergabe>(3), 5),
           Zustand(3, 16, 40, THoersaalWiedergabe::Pausiert, 5, 16),
           Zustand(3, 16, 40, THoersaalWiedergabe::Pausiert, 5, -2),
       }) {
    EXPECT_FALSE(HoersaalFolgen(falsch));
    // The same pointer shows that the refusal comes before anything is rebuilt, and the comparison
    // after it that no field was taken over in part.
    EXPECT_EQ(Form2->Sequenz.get(), gebaut);
    ErwarteGleich(HoersaalZustand(), spielt);
  }
}

TEST_F(Hoersaal, WhileFollowingThePanelsControlsTakeNoClick) {
  HoersaalBedienbar(false);
  for (TButton* knopf : {Form1->Flussspirale.get(), Form1->Flussstarnoise.get()}) {
    EXPECT_FALSE(knopf->Enabled);
    // The click takes the same way as in the other tests; it has no effect because the button is
    // disabled, as the missing sequence shows below.
    testing_support::Click(*knopf);
  }
  EXPECT_EQ(Form2->Sequenz, nullptr);
  EXPECT_FALSE(Form1->TrackBar1->Enabled);
  HoersaalBedienbar(true);
  testing_support::Click(*Form1->Flussspirale);
  EXPECT_NE(dynamic_cast<TFlussspirale*>(Form2->Sequenz.get()), nullptr);
}

// The moved clock is the system's local time plus the offset, within the
// day; a new offset changes it in place while playback goes on.
TEST_F(Hoersaal, TheLeadersClockIsTheLocalTimeMovedAndMovesInPlace) {
  constexpr std::int64_t tag_us = platform::kMillisecondsPerDay * 1000;
  // How far the current clock is ahead of the system's, brought into the range from 0 to just
  // under a day. The remainder in C++ keeps the sign, so a day is added and the remainder taken
  // again: 90 s behind gives -90 s, then 86310 s. The system's clock is read first; the other way
  // round, an unmoved clock would come out just short of a day instead of just above 0.
  const auto versetzt_um = [&] {
    const std::int64_t system = platform::SystemTimeSource().MicrosecondsSinceMidnight();
    const std::int64_t moved = platform::CurrentTimeSource().MicrosecondsSinceMidnight();
    return ((moved - system) % tag_us + tag_us) % tag_us;
  };
  // A second of tolerance covers the time that passes between the two readings.
  const auto nahe = [](std::int64_t a, std::int64_t b) { return std::llabs(a - b) < 1000000; };
  ASSERT_TRUE(HoersaalFolgen(Zustand(1, 16, 40, THoersaalWiedergabe::Spielt, 0)));
  HoersaalUhr(3600LL * 1000000);
  EXPECT_TRUE(nahe(versetzt_um(), 3600LL * 1000000));
  const platform::TimeSource* uhr = &platform::CurrentTimeSource();
  const TVideoThread* wiedergabe = Form2->VideoThread.get();
  HoersaalUhr(-90LL * 1000000);
  // The same address means that the time source was adjusted and not replaced, so a playback
  // thread that is using it need not be restarted.
  EXPECT_EQ(&platform::CurrentTimeSource(), uhr);
  EXPECT_EQ(Form2->VideoThread.get(), wiedergabe) << "playback goes on";
  EXPECT_TRUE(nahe(versetzt_um(), tag_us - 90LL * 1000000));
  HoersaalUhr(std::nullopt);
  EXPECT_TRUE(nahe(versetzt_um(), 0));
  EXPECT_NE(Form2->VideoThread, nullptr);
}

// The hall's table of limits is the panel's own: each slider's range.
TEST_F(Hoersaal, TheLimitsOfAStateAreTheSlidersRanges) {
  const auto bereich = [](const TTrackBar& bar) {
    return std::pair<std::int64_t, std::int64_t>(bar.Min, bar.Max);
  };
  const auto grenzen = [](const THoersaalGrenze& g) { return std::pair(g.Min, g.Max); };
  EXPECT_EQ(grenzen(hoersaal_grenzen::delay), bereich(*Form1->TrackBar1));
  EXPECT_EQ(grenzen(hoersaal_grenzen::frames), bereich(*Form1->TrackBar2));
  EXPECT_EQ(hoersaal_grenzen::frame.Max, Form1->TrackBar2->Max - 1);
}

// A follower that closed its video window with a key gets it back with the
// leader's next state, playing or paused.
TEST_F(Hoersaal, AVideoWindowClosedWhileFollowingComesBackWithTheNextState) {
  const auto spielt = Zustand(1, 16, 40, THoersaalWiedergabe::Spielt, 0);
  ASSERT_TRUE(HoersaalFolgen(spielt));
  const TBildSequenz* gebaut = Form2->Sequenz.get();
  platform::test_input::TypeCharacter(*Form2, 'a');
  ASSERT_FALSE(Form2->Visible);
  ASSERT_TRUE(HoersaalFolgen(spielt));
  EXPECT_TRUE(Form2->Visible);
  EXPECT_NE(Form2->VideoThread, nullptr);
  EXPECT_EQ(Form2->Sequenz.get(), gebaut) << "the same frames, not built again";
  platform::test_input::TypeCharacter(*Form2, 'a');
  ASSERT_TRUE(HoersaalFolgen(Zustand(1, 16, 40, THoersaalWiedergabe::Pausiert, 0, 3)));
  EXPECT_TRUE(Form2->Visible);
  EXPECT_EQ(Form2->GezeigtesBild, 3);
}

// Leaving gives the page its own random stream back, where it stood when
// following began: its next noise is the noise it would have built.
TEST_F(Hoersaal, LeavingGivesThePageItsOwnRandomStreamBack) {
  RandSeed = 4711;
  HoersaalBedienbar(false);
  EXPECT_EQ(Form1->AccessibleName, std::string("Bedienfeld, gesperrt: folgt dem Hörsaal"));
  ASSERT_TRUE(HoersaalFolgen(Zustand(2, 16, 40, THoersaalWiedergabe::Spielt, 99)));
  ASSERT_TRUE(HoersaalFolgen(Zustand(3, 16, 40, THoersaalWiedergabe::Spielt, 98)));
  HoersaalVerlassen();
  EXPECT_EQ(Form1->AccessibleName, std::string("Bedienfeld"));
  EXPECT_TRUE(Form1->Flussflicker->Enabled);
  testing_support::Click(*Form1->Flussflicker);
  ASSERT_NE(Form2->Sequenz, nullptr);
  EXPECT_EQ(Form2->Sequenz->Zufallsbeginn, 4711u);
}
