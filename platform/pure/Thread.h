// A thread object in the classic shape: created suspended, started by Resume,
// asked to stop by Terminate, and waited for by WaitFor. Its work is a step
// repeated until it is stopped; each step names the moment it is due again,
// and a step runs earlier when the thread is woken. It is always created
// suspended, so that no step can run before the derived object is complete.
// An exception escaping a step ends the thread without a report on the
// desktop; in the web page it is reported once and the steps go on, so that
// one bad frame does not end playback (web/Thread.cpp).
//
// Desktop systems run the steps on a thread of their own, which sleeps until
// the next one is due. The priority is set before Resume and the thread
// applies it to itself when it starts: above normal is tried and quietly left
// at normal when the process lacks the privilege, and such a thread also
// gets a 1 ns timer slack so that its sleeps end on time. The web page has
// one thread only: there the steps run at the browser's animation frames, at
// the first one at or after the moment a step is due (web/Thread.cpp), and
// the priority is kept but means nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/pure/Object.h"
#include "platform/pure/Property.h"
#include "platform/pure/WakeSignal.h"

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// When a step is due again, in local time of day (microseconds since
// midnight, platform::TimeSource): at `due`, or at once when the clock
// reads earlier than `read_at`, the reading the step was taken at (midnight
// has passed, or the system clock was set back).
struct TNextStep {
  std::int64_t read_at = 0;
  std::int64_t due = 0;
  bool DueAt(std::int64_t now) const { return now >= due || now < read_at; }
};

class TThread : public TObject {
 public:
  TThread() = default;
  // Stops and waits for a thread that still runs. Subclasses whose Step
  // uses their own members must stop it before they are destroyed.
  ~TThread() override;

  void Resume();
  // Sets the stop flag and ends a sleep of the thread's on its wake signal.
  void Terminate();
  void WaitFor();
  bool Finished() const { return finished_; }

 private:
  TThreadPriority GetPriority() const { return priority_; }
  // Throws std::logic_error once the thread has started.
  void SetPriority(TThreadPriority value);

 public:
  TProperty<TThreadPriority, TThread, &TThread::GetPriority, &TThread::SetPriority> Priority{this};

  // Threads that have started and not yet finished, in the whole process.
  static int Running();

  // Between steps the thread sleeps on this signal; notifying it runs the next step now.
  const platform::WakeSignal& Wake() const { return wake_; }
  void WakeUp() { wake_.Notify(); }

 protected:
  // One round of the thread's work, and when the next one is due.
  virtual TNextStep Step() = 0;
  bool Terminated() const { return terminated_; }

 private:
  // The web page's animation frames run the steps (web/Thread.cpp); Run and
  // ApplyPriority are the desktop thread's (SystemThread.cpp).
  friend struct TThreadFrames;
  void Run();
  void ApplyPriority();
  // Whether the next step is due: woken, or its moment has come.
  bool StepDue(std::int64_t now) const;
  void RunStep();

  std::atomic<bool> terminated_{false};
  std::atomic<bool> started_{false};
  std::atomic<bool> finished_{false};
  std::atomic<TThreadPriority> priority_{tpNormal};
  platform::WakeSignal wake_;
  TNextStep next_;
  std::uint64_t seen_ = 0;  // the wake signal's generation when the last step began
  std::thread thread_;
};
