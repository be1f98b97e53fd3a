// The few calls of the pure half that each operating system makes its own
// way: the local time of day, sleeping precisely until a deadline unless
// woken, the calling thread's priority, and the physical memory. One side
// for POSIX and one for Win32; the files are in NewFile.
#pragma once

#include <chrono>
#include <cstdint>

#include "platform/pure/WakeSignal.h"

namespace platform::system {

// Local time of day in microseconds since midnight, from one reading of the
// clock, so that it is consistent across midnight.
std::int64_t LocalMicrosecondsSinceMidnight();

// Sleeps for `duration`, or less once `wake` moves on from `seen`, on the
// most precise timer the system offers: on Windows a high-resolution
// waitable timer (else a 1 ms timer period); on POSIX the monotonic clock,
// on time for a thread whose priority was raised (below).
void SleepFor(std::chrono::microseconds duration, const WakeSignal& wake, std::uint64_t seen);

// The calling thread's priority, from −3 (idle) over 0 (normal) to 3 (time
// critical). On POSIX a raised one also gets a timer slack of 1 ns, so that
// the kernel does not batch its wake-ups. Where the process may not raise
// it, the thread quietly keeps normal priority.
void SetCurrentThreadPriority(int steps_above_normal);

// The machine's physical memory in bytes, or 0 where it cannot be told.
std::uint64_t PhysicalMemoryBytes();

}  // namespace platform::system
