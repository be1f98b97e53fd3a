// Small helpers for pixel checks in tests.
#pragma once

#include <string>
#include <vector>

#include "platform/pure/Bitmap.h"
#include "platform/pure/Color.h"

namespace testing_support {

inline const platform::Pixel kBlack = platform::ColorToPixel(clBlack);
inline const platform::Pixel kWhite = platform::ColorToPixel(clWhite);

// The image as rows of characters: '#' black, '.' white, '?' anything else.
inline std::vector<std::string> Picture(const TBitmap& bitmap) {
  std::vector<std::string> rows;
  for (int y = 0; y < bitmap.Height; ++y) {
    std::string row;
    for (int x = 0; x < bitmap.Width; ++x) {
      const platform::Pixel p = bitmap.PixelAt(x, y);
      row += p == kBlack ? '#' : p == kWhite ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

inline std::unique_ptr<TBitmap> WhiteBitmap(int width, int height) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Width = width;
  bitmap->Height = height;
  return bitmap;
}

}  // namespace testing_support
