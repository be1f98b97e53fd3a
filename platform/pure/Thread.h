// A thread object in the classic shape: created suspended, started by Resume,
// asked to stop by Terminate (its Execute polls Terminated), and waited for by
// WaitFor. It is always created suspended, so that Execute cannot run before
// the derived object is complete. The priority is set before Resume and the
// thread applies it to itself when it starts: above normal is tried and
// quietly left at normal when the process lacks the privilege, and such a
// thread also gets a 1 ns timer slack so that its sleeps end on time. An
// exception escaping Execute ends the thread without a report.
#pragma once

#include <atomic>
#include <thread>

#include "platform/pure/Object.h"
#include "platform/pure/Property.h"
#include "platform/pure/WakeSignal.h"

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

class TThread : public TObject {
 public:
  TThread() = default;
  // Stops and waits for a thread that still runs. Subclasses whose Execute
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

  // Threads whose Execute has started and not yet returned, in the whole process.
  static int Running();

  // Execute sleeps on this signal; notifying it makes the thread look at its inputs again.
  const platform::WakeSignal& Wake() const { return wake_; }
  void WakeUp() { wake_.Notify(); }

 protected:
  virtual void Execute() = 0;
  bool Terminated() const { return terminated_; }

 private:
  void Run();
  void ApplyPriority();

  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  std::atomic<TThreadPriority> priority_{tpNormal};
  platform::WakeSignal wake_;
  std::thread thread_;
};
