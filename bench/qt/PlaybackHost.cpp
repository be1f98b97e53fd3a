/*
 * Backs the playback benchmarks through Qt and the POSIX clocks: display settings go through the
 * environment, and messages run in a local event loop that a timer ends.
 */
#include "bench/PlaybackHost.h"

#include <time.h>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>

namespace bench {

void ChooseDisplay() {
  // The last argument 0 keeps a value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_LOGGING_RULES", "qt.qpa.*=false", 0);
}

void RunMessagesFor(std::chrono::milliseconds duration) {
  QEventLoop loop;
  QTimer::singleShot(duration, &loop, &QEventLoop::quit);
  loop.exec();
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace bench
