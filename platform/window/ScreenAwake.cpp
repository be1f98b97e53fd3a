// The one rule of keeping the screen awake: held from the first hold to the
// end of the last; the backend is asked only at those two moments.
#include "platform/window/ScreenAwake.h"

#include "platform/window/Backend.h"

namespace {

int holds = 0;

}  // namespace

TScreenAwake::TScreenAwake() {
  if (holds++ == 0) platform::KeepScreenAwake(true);
}

TScreenAwake::~TScreenAwake() {
  if (--holds == 0) platform::KeepScreenAwake(false);
}
