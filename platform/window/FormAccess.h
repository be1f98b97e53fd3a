// The backends' way into the forms and controls of the interface, and the
// test seam's. Each backend defines its own FormWindow (the top-level window)
// and ControlParts (a control's native part); this header only names them.
// Only platform sources and the backends' test seams include it.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/window/Controls.h"
#include "platform/window/Form.h"

namespace platform {

class FormWindow;
struct ControlParts;

struct FormAccess {
  static FormWindow& Window(const TForm& form) { return *form.window_; }
  static std::vector<TControl*>& Controls(TForm& form) { return form.controls_; }
  // A control joins its form's list as it is made, and leaves it as it goes.
  static void Adopt(TControl& control) { control.parent_.controls_.push_back(&control); }
  static void Release(TControl& control) {
    std::vector<TControl*>& controls = control.parent_.controls_;
    controls.erase(std::remove(controls.begin(), controls.end(), &control), controls.end());
  }
  static ControlParts& Parts(const TControl& control) { return *control.parts_; }
  static TForm& Parent(const TControl& control) { return control.parent_; }
  static TColor Color(const TForm& form) { return form.color_; }
  static TBorderIcons BorderIcons(const TForm& form) { return form.border_icons_; }
  // The word that the form's client area changed, and a caption to fit again.
  static void ParentResized(TControl& control) { control.ParentResized(); }
  static void FitCaption(TControl& control) { control.FitCaption(); }
  static void Clicked(TButton& button) { button.Clicked(); }
};

}  // namespace platform
