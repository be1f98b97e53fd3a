#include <algorithm>
#include <chrono>

#include "../platform/pure/Clock.h"
#include "../platform/pure/Runtime.h"
#include "Videofenster.h"

namespace {

// A stop and a new delay wake the thread at once; the time of day is looked
// at again at least this often in case the system clock is set meanwhile.
constexpr std::int64_t kLaengsterSchlafUs = 100000;

std::int64_t JetztUs() { return platform::CurrentTimeSource().MicrosecondsSinceMidnight(); }

}  // namespace

TVideoThread::TVideoThread() : TThread(true) {}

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
    const std::int64_t index = Bildindex(Time(), Verzoegerung, Bildanzahl);
    if (index != last) {
      if (TBitmap* bild = Form2->Sequenz->GetBild(static_cast<int>(index))) {
        TCanvasLock lock(*Form2->Canvas);
        Form2->Canvas->Draw(0, 0, bild);
      }
    }
    WarteAufNaechstesBild(index, last);
    last = index;
  }
}

// Sleeps instead of polling the clock without pause: until the next multiple
// of the delay, where the index changes. Right at a multiple the computed
// index can lag by a millisecond (the time of day was rounded to a double):
// then only one millisecond more. A stop, a new delay or midnight ends the
// sleep early; the index is then computed afresh.
void TVideoThread::WarteAufNaechstesBild(std::int64_t index, std::int64_t voriger) {
  const std::uint64_t gesehen = Wake().Generation();
  const std::int64_t v = std::max(Verzoegerung, 1);
  const std::int64_t start = JetztUs();
  const std::int64_t ms = start / 1000;
  const bool nachzuegler = index == voriger && ms % v == 0;
  const std::int64_t ziel = nachzuegler ? (ms + 1) * 1000 : (ms / v + 1) * v * 1000;
  while (!Terminated() && Form2->Verzoegerung == Verzoegerung) {
    const std::int64_t jetzt = JetztUs();
    if (jetzt >= ziel || jetzt < start) return;
    if (Wake().Generation() != gesehen) return;
    platform::CurrentTimeSource().SleepFor(
        std::chrono::microseconds(std::min(ziel - jetzt, kLaengsterSchlafUs)), Wake(), gesehen);
  }
}
