// The local time of day, from one replaceable time source, so that tests can
// place the program at any moment. Time() is the time of day as a fraction of
// a day: whole milliseconds since local midnight divided in extended precision,
// the quotient stored as a double. TimeOfDay gives the same fraction for a
// reading taken before, so that one reading can serve several purposes.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "platform/pure/WakeSignal.h"

namespace platform {

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Local time of day in microseconds since midnight.
  virtual std::int64_t MicrosecondsSinceMidnight() const = 0;
  // Sleeps for about `duration`, or less once `wake` moves on from `seen`;
  // callers look at the time again afterwards.
  virtual void SleepFor(std::chrono::microseconds duration, const WakeSignal& wake,
                        std::uint64_t seen) const = 0;
};

// The system's local time; sleeps end on a deadline of the monotonic clock.
class SystemTimeSource : public TimeSource {
 public:
  std::int64_t MicrosecondsSinceMidnight() const override;
  void SleepFor(std::chrono::microseconds duration, const WakeSignal& wake,
                std::uint64_t seen) const override;
};

// Installs a source for the whole process; null restores the system's. Not
// to be changed while a thread reads the time.
void SetTimeSource(std::shared_ptr<const TimeSource> source);
const TimeSource& CurrentTimeSource();

inline constexpr std::int64_t kMillisecondsPerDay = 86400000;

// The fraction of the day that Time() gives at `microseconds` since midnight.
double TimeOfDay(std::int64_t microseconds);

}  // namespace platform

double Time();
