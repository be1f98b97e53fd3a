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
  // The narrower font of a caption that would not fit in the form's.
  HFONT condensed_font = nullptr;
  int frequency = 1;
};

}  // namespace platform
