// The Qt backend's way into the forms and controls of the interface. Only
// platform sources and the backend's test seam include this header.
#pragma once

#include <vector>

#include "platform/qt/private/ControlParts.h"
#include "platform/qt/private/FormWindow.h"
#include "platform/window/Controls.h"
#include "platform/window/Form.h"

namespace platform {

struct FormAccess {
  static FormWindow& Window(const TForm& form) { return *form.window_; }
  static std::vector<TControl*>& Controls(TForm& form) { return form.controls_; }
  static ControlParts& Parts(const TControl& control) { return *control.parts_; }
  static void ParentResized(TControl& control) { control.ParentResized(); }
  static TForm& Parent(const TControl& control) { return control.parent_; }
};

}  // namespace platform
