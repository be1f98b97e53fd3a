#include "platform/pure/System.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace platform::system {

std::int64_t LocalMicrosecondsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const std::int64_t seconds = local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
  return seconds * 1000000 + now.tv_nsec / 1000;
}

// The condition variable waits on the monotonic clock; a raised thread's
// 1 ns timer slack makes the kernel end the wait on time.
void SleepFor(std::chrono::microseconds duration, const WakeSignal& wake, std::uint64_t seen) {
  wake.WaitFor(duration, seen);
}

void SetCurrentThreadPriority(int steps_above_normal) {
  static constexpr int kNice[] = {19, 10, 5, 0, -5, -10, -15};
  const int nice = kNice[steps_above_normal + 3];
  // Without the privilege to raise it the thread simply keeps normal priority.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice);
  if (steps_above_normal > 0) prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

std::uint64_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

}  // namespace platform::system
