// The Win32 backend's way into the forms and controls of the interface. Only
// platform sources and the backend's test seam include this header.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/private/ControlParts.h"
#include "platform/win32/private/FormWindow.h"
#include "platform/window/Controls.h"
#include "platform/window/Form.h"

namespace platform {

struct FormAccess {
  static FormWindow& Window(const TForm& form) { return *form.window_; }
  static std::vector<TControl*>& Controls(TForm& form) { return form.controls_; }
  static ControlParts& Parts(const TControl& control) { return *control.parts_; }
  static TForm& Parent(const TControl& control) { return control.parent_; }
  static TColor Color(const TForm& form) { return form.color_; }
  static TBorderIcons BorderIcons(const TForm& form) { return form.border_icons_; }
  static void ParentResized(TControl& control) { control.ParentResized(); }
  static void FitCaption(TControl& control) { control.FitCaption(); }
};

// Called by the form's window for the messages its controls send it.
void ControlCommand(TControl& control, WORD code);
void ControlScrolled(TControl& control);

// The width of `text` in the control's font, in device pixels.
int TextWidth(const TControl& control, const std::wstring& text);

// The wait cursor, while any TBusyCursor lives.
bool BusyCursorShown();

// Window class of every form.
inline constexpr wchar_t kFormClass[] = L"OndravaForm";
// Posted by the drawing thread: the canvas has a new surface to show.
inline constexpr UINT kRepaintMessage = WM_APP + 1;

}  // namespace platform
