// How Qt's save dialog reads the program's filter and the name typed. Only
// platform sources and their tests include this header.
#pragma once

#include <string>
#include <vector>

#include "platform/window/SaveDialog.h"

namespace platform {

// Qt's name filters, one entry per type: "Bitmap (*.bmp)", and "Bitmap (*.bmp)"
// too for a description that does not name its pattern ("Bitmap").
std::vector<std::string> QtNameFilters(const std::vector<SaveFileType>& types);

// The full path of the non-empty name `typed` in the dialog showing `folder`:
// an absolute name as it stands, "~/…" in the home folder, any other within `folder`.
std::string ChosenPath(const std::string& folder, const std::string& typed,
                       const std::string& home);

}  // namespace platform
