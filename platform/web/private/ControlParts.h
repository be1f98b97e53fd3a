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
  int left = 0, top = 0, width = 0, height = 0;
  int bounds_width = 0;  // the width the bounds gave, before a label grew to its caption
  std::string caption;
  // The caption's width as the page's font has it, for the caption measured.
  std::string measured_caption;
  int natural_width = 0;
  // Sliders.
  SliderSteps slider = kNewSlider;
  int frequency = kNewSliderFrequency;
  SliderReports reports;
  std::function<void()> on_report;
};

}  // namespace platform
