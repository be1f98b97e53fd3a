// The Win32 child window behind a control. Only platform sources include this header.
#pragma once

#include <windows.h>

#include <set>
#include <string>

class TControl;

namespace platform {

enum class ControlKind { kLabel, kButton, kTrackBar };

struct ControlParts {
  ControlParts() = default;
  ControlParts(const ControlParts&) = delete;
  ControlParts& operator=(const ControlParts&) = delete;
  ~ControlParts() {
    if (condensed_font) DeleteObject(condensed_font);
  }

  ControlKind kind;
  HWND hwnd = nullptr;
  // The bounds as the program gave them, at 96 dots per inch; the window
  // has them scaled to its own.
  int left = 0, top = 0, width = 0, height = 0;
  std::string caption;
  // Room the control's own decoration takes from the caption's width, and
  // the narrower font of a caption that would not fit in the form's.
  int caption_margin = 0;
  HFONT condensed_font = nullptr;
  // A slider's keys pressed on it and not yet released, and its left button.
  std::set<WPARAM> keys_down;
  bool left_down = false;
  int reported_position = 0;
  int frequency = 1;
};

}  // namespace platform
