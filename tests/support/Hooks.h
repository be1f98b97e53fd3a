// Every seam through which tests stand in for the user, the clock or the
// memory, put back as the program has it. Playback is stopped first, because
// the playback thread reads the clock. Fixtures call RestoreHooks in their
// TearDown, and a test without a fixture holds a RestoredHooks, so that a
// failed assertion cannot leave a fake clock or a failing allocator behind.
#pragma once

#include "platform/pure/Clock.h"
#include "platform/pure/NewFile.h"
#include "platform/pure/PixelBuffer.h"
#include "platform/window/SaveDialog.h"
#include "video/Videofenster.h"

namespace testing_support {

inline void RestoreHooks() {
  if (Form2) {
    Form2->StopVideo();
    Form2->Canvas->SetDrawObserver(nullptr);
  }
  platform::SetTimeSource(nullptr);
  platform::SetAllocationGate(nullptr);
  platform::SetSaveDialogAnswer(nullptr);
  platform::SetUnnamedFiles(platform::UnnamedFiles::kUsed);
}

class RestoredHooks {
 public:
  RestoredHooks() = default;
  RestoredHooks(const RestoredHooks&) = delete;
  RestoredHooks& operator=(const RestoredHooks&) = delete;
  ~RestoredHooks() { RestoreHooks(); }
};

}  // namespace testing_support
