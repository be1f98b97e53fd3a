#include "platform/pure/Clock.h"

#include <time.h>

#include <utility>

#include "platform/pure/Runtime.h"

namespace platform {
namespace {

std::shared_ptr<const TimeSource>& Installed() {
  static std::shared_ptr<const TimeSource> source = std::make_shared<SystemTimeSource>();
  return source;
}

}  // namespace

std::int64_t SystemTimeSource::MicrosecondsSinceMidnight() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const std::int64_t seconds = local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
  return seconds * 1000000 + now.tv_nsec / 1000;
}

void SystemTimeSource::SleepFor(std::chrono::microseconds duration, const WakeSignal& wake,
                                std::uint64_t seen) const {
  wake.WaitFor(duration, seen);
}

void SetTimeSource(std::shared_ptr<const TimeSource> source) {
  Installed() = source ? std::move(source) : std::make_shared<SystemTimeSource>();
}

const TimeSource& CurrentTimeSource() { return *Installed(); }

double TimeOfDay(std::int64_t microseconds) {
  const std::int64_t milliseconds = microseconds / 1000;
  return static_cast<double>(Extended(milliseconds) / kMillisecondsPerDay);
}

}  // namespace platform

double Time() {
  return platform::TimeOfDay(platform::CurrentTimeSource().MicrosecondsSinceMidnight());
}
