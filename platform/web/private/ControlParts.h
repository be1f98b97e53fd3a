// The page's control behind a TControl, and what the backend keeps of it.
// Only the backend and its tests include this header.
#pragma once

#include <functional>
#include <string>

#include "platform/window/SliderReports.h"

class TControl;

namespace platform {

struct ControlParts {
  ControlParts(TControl& owner, int form, int kind);
  ControlParts(const ControlParts&) = delete;
  ControlParts& operator=(const ControlParts&) = delete;
  ~ControlParts();

  static ControlParts* WithId(int id);

  TControl& control;
  int id;
  // The caption's width as the page's font has it, for the caption measured.
  std::string measured_caption;
  int natural_width = 0;
  // Sliders.
  SliderSteps slider = kNewSlider;
  int frequency = kNewSliderFrequency;
};

}  // namespace platform
