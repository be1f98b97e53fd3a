// How Qt's save dialog reads the program's filter and the name typed. Only
// platform sources and their tests include this header.
#pragma once

#include <string>

namespace platform {

// "Bitmap (*.bmp)|*.bmp" becomes "Bitmap (*.bmp)": one entry per pair.
std::string QtFilterFrom(const std::string& filter);

// The full path of the non-empty name `typed` in the dialog showing `folder`:
// an absolute name as it stands, "~/…" in the home folder, any other within `folder`.
std::string ChosenPath(const std::string& folder, const std::string& typed,
                       const std::string& home);

}  // namespace platform
