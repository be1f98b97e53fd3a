/*
 * Turns the state of the panel and video window into a THoersaalZustand and brings them into a
 * given one, so that one program can follow another. HoersaalFolgen checks a state against the
 * table of limits, then works the panel's own controls and click handlers, building frames only
 * when the present ones don't fit. HoersaalUhr lays an offset over the system clock, which
 * playback reads. Following leaves two things behind in this file's variables, the installed clock
 * and the random seed from before; HoersaalVerlassen undoes both.
 */
#include "panel/Hoersaal.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "panel/HoersaalGrenzen.h"
#include "panel/OndravaNpas.h"
#include "platform/pure/Clock.h"
#include "platform/pure/Random.h"
#include "video/Videofenster.h"

namespace {

// The numbers must match the cases in WaehleAnimation; 0 stands for no sequence and for one of any
// other class.
int AnimationVon(const TBildSequenz* sequenz) {
  if (!sequenz) return 0;
  if (dynamic_cast<const TFlussspirale*>(sequenz)) return 1;
  if (dynamic_cast<const TFlussflicker*>(sequenz)) return 2;
  if (dynamic_cast<const TFlussspirnoise*>(sequenz)) return 3;
  if (dynamic_cast<const TFlussstarnoise*>(sequenz)) return 4;
  return 0;
}

void WaehleAnimation(int animation) {
  switch (animation) {
    case 1:
      return Form1->FlussspiraleClick(nullptr);
    case 2:
      return Form1->FlussflickerClick(nullptr);
    case 3:
      return Form1->FlussspirnoiseClick(nullptr);
    case 4:
      return Form1->FlussstarnoiseClick(nullptr);
    default:
      return;
  }
}

// Delay and playback mode are not compared, so a change in them keeps the built frames. Needs an
// existing sequence, which HoersaalFolgen tests for first.
bool BrauchtNeueBilder(const THoersaalZustand& zustand) {
  const TBildSequenz* sequenz = Form2->Sequenz.get();
  return AnimationVon(sequenz) != zustand.Animation || sequenz->Zufallsbeginn != zustand.Zufall ||
         Form2->Bildanzahl != zustand.Bildanzahl;
}

// The system's local time moved by an amount, within the day. The amount
// is atomic: a new estimate changes it while playback reads the time.
class TVersetzteUhr : public platform::TimeSource {
 public:
  explicit TVersetzteUhr(std::int64_t versatz_us) : versatz_us_(versatz_us) {}
  void Versetze(std::int64_t versatz_us) { versatz_us_ = versatz_us; }
  std::int64_t MicrosecondsSinceMidnight() const override {
    constexpr std::int64_t tag_us = platform::kMillisecondsPerDay * 1000;
    // The offset is cut to less than a day either way before adding, so a huge one cannot overflow
    // the sum.
    const std::int64_t t = system_.MicrosecondsSinceMidnight() + versatz_us_.load() % tag_us;
    // The remainder of a negative sum is negative in C++, hence the added day: 01:00 moved by
    // minus two hours gives -3,600,000,000 µs, which becomes 82,800,000,000 µs, or 23:00.
    return ((t % tag_us) + tag_us) % tag_us;
  }
  void SleepFor(std::chrono::microseconds dauer, const platform::WakeSignal& wake,
                std::uint64_t seen) const override {
    system_.SleepFor(dauer, wake, seen);
  }

 private:
  platform::SystemTimeSource system_;
  std::atomic<std::int64_t> versatz_us_;
};

// The moved clock last installed; the program's while it is the current source.
std::shared_ptr<TVersetzteUhr> versetzte_uhr;

// Compares addresses, because another time source may have been installed since and the pointer
// here would still be set.
bool VersetzteUhrGilt() {
  return versetzte_uhr && &platform::CurrentTimeSource() == versetzte_uhr.get();
}

// The state's value by its name in the table of limits.
std::int64_t Wert(const THoersaalZustand& zustand, std::string_view name) {
  if (name == "animation") return zustand.Animation;
  if (name == "frames") return zustand.Bildanzahl;
  if (name == "delay") return zustand.Verzoegerung;
  if (name == "mode") return static_cast<int>(zustand.Wiedergabe);
  if (name == "seed") return zustand.Zufall;
  if (name == "frame") return zustand.Bild;
  // A name added to the table of limits needs a branch above, or every check that reaches it
  // throws.
  throw std::logic_error("Hörsaal: kein Wert namens " + std::string(name));
}

bool Gueltig(const THoersaalZustand& zustand) {
  namespace g = hoersaal_grenzen;
  for (const g::TBenannteGrenze& grenze : g::alle) {
    if (!grenze.grenze.Enthaelt(Wert(zustand, grenze.name))) return false;
  }
  // The order is strict: two equal values fail as well.
  for (const g::TUnter& paar : g::unter) {
    if (Wert(zustand, paar.kleiner) >= Wert(zustand, paar.groesser)) return false;
  }
  return true;
}

// The page's own random stream while it follows another's.
std::optional<std::uint32_t> eigener_zufall;

}  // namespace

THoersaalZustand HoersaalZustand() {
  THoersaalZustand zustand;
  const TBildSequenz* sequenz = Form2->Sequenz.get();
  zustand.Animation = AnimationVon(sequenz);
  zustand.Bildanzahl = Form2->Bildanzahl;
  zustand.Verzoegerung = Form2->Verzoegerung;
  // Without a sequence or a visible window, seed, mode and frame keep their defaults; only the
  // three fields above are filled in.
  if (!sequenz || !Form2->Visible) return zustand;
  zustand.Zufall = sequenz->Zufallsbeginn;
  if (Form2->VideoThread) {
    zustand.Wiedergabe = THoersaalWiedergabe::Spielt;
  } else {
    zustand.Wiedergabe = THoersaalWiedergabe::Pausiert;
    zustand.Bild = static_cast<int>(Form2->GezeigtesBild.load());
  }
  return zustand;
}

bool HoersaalFolgen(const THoersaalZustand& zustand) {
  // An invalid state is refused before anything has been changed.
  if (!Gueltig(zustand)) return false;
  // Saved only on the first state followed; a later call would otherwise overwrite it with a seed
  // changed while following.
  if (!eigener_zufall) eigener_zufall = RandSeed;
  Form2->Zufallsstart = zustand.Zufall;
  Form1->TrackBar1->Position = zustand.Verzoegerung;
  if (zustand.Animation == 0 || zustand.Wiedergabe == THoersaalWiedergabe::Gestoppt) {
    if (Form2->Sequenz || Form2->Visible) Form1->Button1Click(nullptr);
    Form1->TrackBar2->Position = zustand.Bildanzahl;
    return true;
  }
  if (!Form2->Sequenz || BrauchtNeueBilder(zustand)) {
    // Without a sequence the new frame count builds nothing: the animation's
    // own button then builds once, with the leading page's random numbers.
    Form2->StopVideo();
    Form2->Sequenz.reset();
    Form1->TrackBar2->Position = zustand.Bildanzahl;
    WaehleAnimation(zustand.Animation);
  }
  // A video window closed with a key comes back, beside the panel as a build shows it.
  if (!Form2->Visible) Form2->ShowWithoutFocus();
  // The thread is stopped before the given frame is shown, so that it cannot draw another over it.
  // If playback already runs, a repeated playing state leaves it undisturbed.
  if (zustand.Wiedergabe == THoersaalWiedergabe::Pausiert) {
    Form2->StopVideo();
    Form2->ZeigeBild(zustand.Bild);
  } else if (!Form2->VideoThread) {
    Form1->start();
  }
  return true;
}

void HoersaalBedienbar(bool bedienbar) {
  for (TControl* control : std::initializer_list<TControl*>{
           Form1->Flussspirale.get(), Form1->Flussflicker.get(), Form1->Flussspirnoise.get(),
           Form1->Flussstarnoise.get(), Form1->ButtonSpeichern.get(), Form1->ButtonEnde.get(),
           Form1->ButtonStop.get(), Form1->Button1.get(), Form1->TrackBar1.get(),
           Form1->TrackBar2.get()}) {
    control->Enabled = bedienbar;
  }
  Form1->AccessibleName = bedienbar ? "Bedienfeld" : "Bedienfeld, gesperrt: folgt dem Hörsaal";
}

void HoersaalVerlassen() {
  HoersaalUhr(std::nullopt);
  HoersaalBedienbar(true);
  Form2->Zufallsstart.reset();
  // Without a state followed before, nothing was saved and RandSeed stays as it is.
  if (eigener_zufall) RandSeed = *eigener_zufall;
  eigener_zufall.reset();
}

void HoersaalUhr(std::optional<std::int64_t> versatz_us) {
  // With the moved clock already in place, only its atomic offset changes, and playback goes on
  // without a stop.
  if (versatz_us && VersetzteUhrGilt()) return versetzte_uhr->Versetze(*versatz_us);
  // Nothing to remove: a time source installed by others stays.
  if (!versatz_us && !VersetzteUhrGilt()) return;
  // No thread may read the time while its source changes.
  const bool spielte = Form2->VideoThread != nullptr;
  // Installing or removing the clock swaps the source itself, so playback pauses around it and
  // resumes only if it was running.
  Form2->StopVideo();
  versetzte_uhr = versatz_us ? std::make_shared<TVersetzteUhr>(*versatz_us) : nullptr;
  platform::SetTimeSource(versetzte_uhr);
  if (spielte) Form2->StartVideo();
}
