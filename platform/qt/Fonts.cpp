#include "platform/qt/private/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include "platform/window/Form.h"

namespace platform {

QFont MappedFont(const TFont& font) {
  QFont mapped = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  // A negative height is the character height in pixels, a positive one the cell height.
  const int pixels = font.Height < 0 ? -font.Height : font.Height * 4 / 5;
  if (pixels > 0) mapped.setPixelSize(pixels);
  return mapped;
}

QFont CondensedFont(const TFont& font, int percent) {
  QFont condensed = MappedFont(font);
  condensed.setStretch(percent);
  return condensed;
}

}  // namespace platform
