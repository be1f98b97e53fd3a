#include "platform/pure/System.h"

#include <windows.h>

#include <mmsystem.h>

namespace platform::system {
namespace {

// Not in MinGW's headers: a waitable timer that ends on time instead of on
// the next 15.6 ms tick (Windows 10 1803 and later).
constexpr DWORD kHighResolutionTimer = 0x00000002;

// Where the precise timer is refused, the whole system's timer runs at 1 ms
// for as long as the program runs, and is given back at its end.
class FineTimerPeriod {
 public:
  FineTimerPeriod() : raised_(timeBeginPeriod(1) == TIMERR_NOERROR) {}
  FineTimerPeriod(const FineTimerPeriod&) = delete;
  FineTimerPeriod& operator=(const FineTimerPeriod&) = delete;
  ~FineTimerPeriod() {
    if (raised_) timeEndPeriod(1);
  }

 private:
  bool raised_;
};

// One timer and one wake-up event per sleeping thread.
class SleepHandles {
 public:
  SleepHandles()
      : timer_(CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS)),
        woken_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!timer_) {
      static FineTimerPeriod period;
      timer_ = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    }
  }
  SleepHandles(const SleepHandles&) = delete;
  SleepHandles& operator=(const SleepHandles&) = delete;
  ~SleepHandles() {
    if (timer_) CloseHandle(timer_);
    if (woken_) CloseHandle(woken_);
  }
  HANDLE Timer() const { return timer_; }
  HANDLE Woken() const { return woken_; }

 private:
  HANDLE timer_;
  HANDLE woken_;
};

// Ends the sleep of a thread from another one, as long as it lives.
class WakerScope {
 public:
  WakerScope(const WakeSignal& wake, HANDLE woken) : wake_(wake) {
    wake_.SetWaker([woken] { SetEvent(woken); });
  }
  WakerScope(const WakerScope&) = delete;
  WakerScope& operator=(const WakerScope&) = delete;
  ~WakerScope() { wake_.SetWaker(nullptr); }

 private:
  const WakeSignal& wake_;
};

}  // namespace

std::int64_t LocalMicrosecondsSinceMidnight() {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  FILETIME local{};
  FileTimeToLocalFileTime(&now, &local);
  const std::uint64_t ticks = (static_cast<std::uint64_t>(local.dwHighDateTime) << 32) |
                              local.dwLowDateTime;  // 100 ns since 1601, local time
  return static_cast<std::int64_t>((ticks / 10) % 86400000000ULL);
}

void SleepFor(std::chrono::microseconds duration, const WakeSignal& wake, std::uint64_t seen) {
  thread_local SleepHandles handles;
  if (!handles.Timer() || !handles.Woken()) {
    wake.WaitFor(duration, seen);
    return;
  }
  ResetEvent(handles.Woken());
  const WakerScope waker(wake, handles.Woken());
  if (wake.Generation() != seen) return;
  LARGE_INTEGER due;
  due.QuadPart = -static_cast<LONGLONG>(duration.count()) * 10;  // relative, in 100 ns
  if (!SetWaitableTimer(handles.Timer(), &due, 0, nullptr, nullptr, FALSE)) {
    wake.WaitFor(duration, seen);
    return;
  }
  const HANDLE both[] = {handles.Timer(), handles.Woken()};
  WaitForMultipleObjects(2, both, FALSE, INFINITE);
  CancelWaitableTimer(handles.Timer());
}

void SetCurrentThreadPriority(int steps_above_normal) {
  static constexpr int kPriorities[] = {THREAD_PRIORITY_IDLE,         THREAD_PRIORITY_LOWEST,
                                        THREAD_PRIORITY_BELOW_NORMAL, THREAD_PRIORITY_NORMAL,
                                        THREAD_PRIORITY_ABOVE_NORMAL, THREAD_PRIORITY_HIGHEST,
                                        THREAD_PRIORITY_TIME_CRITICAL};
  SetThreadPriority(GetCurrentThread(), kPriorities[steps_above_normal + 3]);
}

std::uint64_t PhysicalMemoryBytes() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
}

}  // namespace platform::system
