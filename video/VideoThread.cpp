#include <algorithm>
#include <chrono>

#include "platform/pure/Clock.h"
#include "platform/pure/Runtime.h"
#include "video/Videofenster.h"

namespace {

// A stop and a new delay wake the thread at once; the time of day is looked
// at again at least this often in case the system clock is set meanwhile.
constexpr std::int64_t kLaengsterSchlafUs = 100000;

std::int64_t JetztUs() { return platform::CurrentTimeSource().MicrosecondsSinceMidnight(); }

}  // namespace

TVideoThread::~TVideoThread() {
  Terminate();
  WaitFor();
}

std::int64_t TVideoThread::Bildindex(double t, std::int32_t Verzoegerung, std::int32_t Bildanzahl) {
  const Extended x = Extended(t) * 24 * 3600 * 1000 / std::max(Verzoegerung, 1);
  const auto n = static_cast<std::int64_t>(x);
  return n % std::max(Bildanzahl, 1);
}

void TVideoThread::Execute() {
  std::int64_t last = -1;
  while (!Terminated()) {
    Verzoegerung = Form2->Verzoegerung;
    // One reading of the clock chooses the frame and the moment to look again.
    const std::int64_t jetzt = JetztUs();
    const std::int64_t index = Bildindex(platform::TimeOfDay(jetzt), Verzoegerung, Bildanzahl);
    if (index != last) {
      if (TBitmap* bild = Form2->Sequenz->GetBild(static_cast<int>(index))) {
        TCanvasLock lock(*Form2->Canvas);
        Form2->Canvas->Draw(0, 0, bild);
      }
    }
    last = index;
    WarteAufNaechstesBild(jetzt, index);
  }
}

// The next moment the index can change: the next multiple of the delay. Right
// at a multiple the index computed from the rounded time of day can still be
// the previous one; then it changes a millisecond later.
std::int64_t TVideoThread::NaechsterWechselUs(std::int64_t jetzt, std::int64_t index) const {
  const std::int64_t v = std::max(Verzoegerung, 1);
  const std::int64_t ms = jetzt / 1000;
  const bool nachzuegler = index != (ms / v) % std::max(Bildanzahl, 1);
  return nachzuegler ? (ms + 1) * 1000 : (ms / v + 1) * v * 1000;
}

// Sleeps instead of polling the clock without pause, until the index can
// change. A stop, a new delay, or a clock that goes back (midnight, or the
// system clock set back) ends the sleep early; the index is then computed afresh.
void TVideoThread::WarteAufNaechstesBild(std::int64_t gelesen, std::int64_t index) {
  const std::uint64_t gesehen = Wake().Generation();
  const std::int64_t ziel = NaechsterWechselUs(gelesen, index);
  while (!Terminated() && Form2->Verzoegerung == Verzoegerung) {
    const std::int64_t jetzt = JetztUs();
    if (jetzt >= ziel || jetzt < gelesen) return;
    if (Wake().Generation() != gesehen) return;
    platform::CurrentTimeSource().SleepFor(
        std::chrono::microseconds(std::min(ziel - jetzt, kLaengsterSchlafUs)), Wake(), gesehen);
  }
}
