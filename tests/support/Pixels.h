// Small helpers for pixel checks in tests.
#pragma once

#include <memory>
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

// An "F" in red on blue: neither mirrored nor flipped nor a swapped channel looks the same.
inline std::unique_ptr<TBitmap> LetterF() {
  const std::vector<std::string> letter = {
      ".....", ".###.", ".#...", ".##..", ".#...", ".#...", ".....",
  };
  auto bitmap = WhiteBitmap(5, 7);
  platform::PixelBuffer& pixels = *bitmap->MutablePixels();
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 5; ++x) pixels.Plot(x, y, letter[y][x] == '#' ? 0xFFFF0000u : 0xFF0000FFu);
  }
  return bitmap;
}

}  // namespace testing_support
