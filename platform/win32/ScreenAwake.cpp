// Keeping the screen awake on Windows: the thread's execution state says the
// display is required until it is set back to continuous alone.
#include <windows.h>

#include <utility>

#include "platform/win32/private/Internal.h"
#include "platform/window/Backend.h"

namespace platform {
namespace {

ExecutionStateCall& Call() {
  static ExecutionStateCall call;
  return call;
}

}  // namespace

void SetExecutionStateCall(ExecutionStateCall call) { Call() = std::move(call); }

void KeepScreenAwake(bool awake) {
  const EXECUTION_STATE state = awake ? ES_CONTINUOUS | ES_DISPLAY_REQUIRED : ES_CONTINUOUS;
  if (Call()) {
    Call()(state);
  } else {
    SetThreadExecutionState(state);
  }
}

}  // namespace platform
