// What the loops of DoLongWork share (desktop/LongWork.cpp on the
// desktop, web/LongWork.cpp in the page): when the progress box opens and
// how often it is brought up to date (window/LongWork.cpp).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/window/Backend.h"
#include "platform/window/Cursor.h"

namespace platform {

class LongWorkProgress {
 public:
  LongWorkProgress(std::string name, int parts);
  // Shows how far the work is, where that is due; true once the user asked to cancel.
  bool Update(int done);

 private:
  using Clock = std::chrono::steady_clock;
  const std::string name_;
  const int parts_;
  const Clock::time_point begun_ = Clock::now();
  Clock::time_point shown_{};
  int shown_done_ = -1;
  bool cancel_ = false;
  bool open_ = false;
  std::optional<TBusyCursor> busy_{std::in_place};
  std::unique_ptr<ProgressBox> box_;
};

}  // namespace platform
