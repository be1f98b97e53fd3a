// The thread object: nothing runs before Resume, the priority acts on the
// thread itself, and it cannot be changed once the thread runs.
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/pure/Thread.h"

namespace {

class Recorder : public TThread {
 public:
  ~Recorder() override {
    // The thread must have ended before `ran` and `slack` are destroyed and before this class's
    // Step is gone; the base destructor would run too late. The first test has already made both
    // calls itself, so they must bear repeating.
    Terminate();
    WaitFor();
  }
  std::atomic<bool> ran{false};
  std::atomic<long> slack{-1};

 protected:
  TNextStep Step() override {
    // The call reports the slack of the thread that makes it, so it has to be made here and not in
    // the test.
    slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    // Set after `slack`, so whoever sees `ran` also sees the measured value.
    ran = true;
    return {0, kMicrosecondsPerDay};  // woken or stopped only
  }
  static constexpr std::int64_t kMicrosecondsPerDay = 86400000000;
};

}  // namespace

TEST(Thread, RunsOnlyAfterResumeAndAppliesItsPriorityToItself) {
  const long own_slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  Recorder thread;
  thread.Priority = tpHigher;
  EXPECT_EQ(TThread::Running(), 0);
  EXPECT_FALSE(thread.ran);
  thread.Resume();
  // A thread that never starts fails the checks below after 30 seconds instead of hanging the
  // test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!thread.ran && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  thread.Terminate();
  thread.WaitFor();
  EXPECT_TRUE(thread.ran);
  EXPECT_EQ(thread.slack, 1) << "the thread's own timer slack";
  EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), own_slack) << "the caller's is untouched";
}

TEST(Thread, APriorityAfterTheStartIsRefused) {
  Recorder thread;
  thread.Resume();
  EXPECT_THROW(thread.Priority = tpHigher, std::logic_error);
  EXPECT_EQ(thread.Priority, tpNormal);
}
