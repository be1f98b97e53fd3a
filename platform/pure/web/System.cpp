// The browser's side of the system calls: its clock and time zone, no
// thread to raise, and the memory the page's WebAssembly may grow to.
#include "platform/pure/System.h"

#include <emscripten/heap.h>
#include <sys/time.h>
#include <time.h>

namespace platform::system {

// The C library's local time follows the browser's time zone and summer time.
std::int64_t LocalMicrosecondsSinceMidnight() {
  timeval now{};
  gettimeofday(&now, nullptr);
  const time_t seconds_since_epoch = now.tv_sec;
  tm local{};
  localtime_r(&seconds_since_epoch, &local);
  const std::int64_t seconds = local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
  return seconds * 1000000 + now.tv_usec;
}

// The page has one thread, which never sleeps: steps run at animation frames.
void SleepFor(std::chrono::microseconds, const WakeSignal&, std::uint64_t) {}

void SetCurrentThreadPriority(int) {}

std::uint64_t PhysicalMemoryBytes() { return emscripten_get_heap_max(); }

}  // namespace platform::system
