#include "platform/pure/Canvas.h"

#include <utility>

#include "platform/pure/Bitmap.h"
#include "platform/pure/Raster.h"

namespace {
constexpr TColor kPenColor = clBlack;
}

TCanvas::TCanvas(TBitmap& bitmap) : Brush(std::make_unique<TBrush>()), bitmap_(bitmap) {}

void TCanvas::MoveTo(int X, int Y) {
  pen_x_ = X;
  pen_y_ = Y;
}

void TCanvas::LineTo(int X, int Y) {
  if (platform::PixelBuffer* pixels = bitmap_.MutablePixels()) {
    platform::raster::DrawLine(*pixels, pen_x_, pen_y_, X, Y, platform::ColorToPixel(kPenColor));
  }
  MoveTo(X, Y);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  platform::PixelBuffer* pixels = bitmap_.MutablePixels();
  if (!pixels) return;
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  const long long left = X1, top = Y1, right = X2, bottom = Y2;
  if (right == left || bottom == top) return;
  // Only an inside is filled, and only then is the brush's colour looked up:
  // a system colour is the desktop's, and the 2 × 2 noise dots, drawn on
  // helper threads, have no inside.
  if (Brush->Style == bsSolid && right - left > 2 && bottom - top > 2) {
    platform::raster::FillRect(*pixels, left + 1, top + 1, right - 1, bottom - 1,
                               platform::ColorToPixel(Brush->Color));
  }
  const platform::Pixel pen = platform::ColorToPixel(kPenColor);
  // Two pixels wide or high or less, the edges cover every pixel: one fill.
  if (right - left <= 2 || bottom - top <= 2) {
    platform::raster::FillRect(*pixels, left, top, right, bottom, pen);
    return;
  }
  platform::raster::FillRect(*pixels, left, top, right, top + 1, pen);
  platform::raster::FillRect(*pixels, left, bottom - 1, right, bottom, pen);
  platform::raster::FillRect(*pixels, left, top, left + 1, bottom, pen);
  platform::raster::FillRect(*pixels, right - 1, top, right, bottom, pen);
}
