// Message boxes that tests have seen instead of the user.
#pragma once

#include <string>
#include <vector>

#include "platform/window/Dialogs.h"

namespace testing_support {

struct ShownMessage {
  TMessageKind kind;
  std::string caption;
  std::string text;
};

inline std::vector<ShownMessage>& MessageLog() {
  static std::vector<ShownMessage> log;
  return log;
}

inline void RecordMessageBox(TMessageKind kind, const std::string& caption,
                             const std::string& text) {
  MessageLog().push_back({kind, caption, text});
}

// Long work's progress, in place of the box: it cancels nothing.
inline bool QuietProgress(int, const std::string&) { return false; }

}  // namespace testing_support
