// The Win32 child window behind a control. Only platform sources include this header.
#pragma once

#include <windows.h>

#include <set>
#include <string>

class TControl;

namespace platform {

enum class ControlKind { kLabel, kButton, kTrackBar };

struct ControlParts {
  ControlKind kind;
  HWND hwnd = nullptr;
  // The bounds as the program gave them, at 96 dots per inch; the window
  // has them scaled to its own.
  int left = 0, top = 0, width = 0, height = 0;
  std::string caption;
  // A slider's keys pressed on it and not yet released, and its left button.
  std::set<WPARAM> keys_down;
  bool left_down = false;
  int reported_position = 0;
  int frequency = 1;
};

}  // namespace platform
