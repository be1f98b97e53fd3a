// The Win32 child window behind a control. Only the backend and its tests include this header.
#pragma once

#include <windows.h>

#include <string>

#include "platform/window/SliderReports.h"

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
  // The width a label took for its caption, as far as the client area reaches.
  int shown_width = 0;
  // The narrower font of a caption that would not fit in the form's.
  HFONT condensed_font = nullptr;
  // When a slider reports.
  SliderReports reports;
  int frequency = 1;
};

}  // namespace platform
