#include <algorithm>
#include <chrono>

#include "platform/pure/Clock.h"
#include "platform/pure/Runtime.h"
#include "video/Videofenster.h"

namespace {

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

// One reading of the clock chooses the frame and the moment to look again.
// A stop, a new delay, or a clock that goes back (midnight, or the system
// clock set back) brings the next step forward; the index is then computed afresh.
TNextStep TVideoThread::Step() {
  Verzoegerung = Form2->Verzoegerung;
  const std::int64_t jetzt = JetztUs();
  const std::int64_t index = Bildindex(platform::TimeOfDay(jetzt), Verzoegerung, Bildanzahl);
  if (index != letztes_) Form2->ZeigeBild(static_cast<int>(index));
  letztes_ = index;
  return {jetzt, NaechsterWechselUs(jetzt, index)};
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
