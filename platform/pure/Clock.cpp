/*
 * Serves the time of day from one process-wide source that starts as the system's clock. Time()
 * takes a reading from it and lets TimeOfDay turn it into a fraction.
 */
#include "platform/pure/Clock.h"

#include <utility>

#include "platform/pure/Runtime.h"
#include "platform/pure/System.h"

namespace platform {
namespace {

std::shared_ptr<const TimeSource>& Installed() {
  static std::shared_ptr<const TimeSource> source = std::make_shared<SystemTimeSource>();
  return source;
}

}  // namespace

std::int64_t SystemTimeSource::MicrosecondsSinceMidnight() const {
  return system::LocalMicrosecondsSinceMidnight();
}

void SystemTimeSource::SleepFor(std::chrono::microseconds duration, const WakeSignal& wake,
                                std::uint64_t seen) const {
  system::SleepFor(duration, wake, seen);
}

void SetTimeSource(std::shared_ptr<const TimeSource> source) {
  Installed() = source ? std::move(source) : std::make_shared<SystemTimeSource>();
}

// The reference lasts until SetTimeSource installs another source.
const TimeSource& CurrentTimeSource() { return *Installed(); }

double TimeOfDay(std::int64_t microseconds) {
  // Whole division drops the part of a millisecond: 43200000999 µs becomes 43200000 ms, which
  // gives 0.5.
  const std::int64_t milliseconds = microseconds / 1000;
  return static_cast<double>(Extended(milliseconds) / kMillisecondsPerDay);
}

}  // namespace platform

double Time() {
  return platform::TimeOfDay(platform::CurrentTimeSource().MicrosecondsSinceMidnight());
}
