// Raster primitives on a pixel buffer, clipped against it. Coordinates may lie
// any distance outside the buffer: clipping happens before stepping, so the
// cost depends on the visible part only, and the pixels are those that
// stepping the whole line would give.
#pragma once

#include "platform/pure/PixelBuffer.h"

namespace platform::raster {

// A one-pixel line from (x0, y0) towards (x1, y1); the end point itself is not drawn.
void DrawLine(PixelBuffer& image, int x0, int y0, int x1, int y1, Pixel color);

// Fills columns left … right − 1 and rows top … bottom − 1.
void FillRect(PixelBuffer& image, long long left, long long top, long long right, long long bottom,
              Pixel color);

}  // namespace platform::raster
