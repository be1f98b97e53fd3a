// The drawing surface of a frame image, with the effects of the classic GDI
// calls: a black one-pixel solid pen, a white solid brush, MoveTo, LineTo
// (end point excluded, it becomes the current position) and Rectangle (outline
// with the pen over columns x1 … x2 − 1 and rows y1 … y2 − 1, inside with the
// brush). Everything outside the image is clipped.
#pragma once

#include <memory>

#include "platform/pure/Color.h"

class TBitmap;

enum TBrushStyle { bsSolid, bsClear };

class TBrush {
 public:
  TBrushStyle Style = bsSolid;
  TColor Color = clWhite;
};

class TCanvas {
 public:
  explicit TCanvas(TBitmap& bitmap);
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  const std::unique_ptr<TBrush> Brush;

  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Rectangle(int X1, int Y1, int X2, int Y2);

 private:
  TBitmap& bitmap_;
  int pen_x_ = 0;
  int pen_y_ = 0;
};
