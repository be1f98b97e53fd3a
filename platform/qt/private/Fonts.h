// Maps the program's font ("MS Sans Serif", height −11) to the desktop's sans
// font at that character height, and condenses it for a caption that would
// not fit.
// Only the backend and its tests include this header.
#pragma once

#include <QFont>

class TFont;

namespace platform {

QFont MappedFont(const TFont& font);

// The mapped font, stretched to `percent` of its natural width.
QFont CondensedFont(const TFont& font, int percent);

}  // namespace platform
