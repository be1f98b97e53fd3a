// Maps the program's font ("MS Sans Serif", height −11) to the desktop's sans
// font at that character height, and condenses a caption that would not fit.
// Only platform sources include this header.
#pragma once

#include <QFont>
#include <QString>

class TFont;

namespace platform {

QFont MappedFont(const TFont& font);

// `font`, condensed just enough for `text` to take at most `width` pixels.
QFont FittedFont(const QFont& font, const QString& text, int width);

}  // namespace platform
