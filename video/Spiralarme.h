// The two arms of the spiral, drawn alike by the spiral and by the spiral
// with noise: 701 points per arm, the second arm turned by π, frame i turned
// by i × π / N.
#pragma once

#include "platform/pure/Runtime.h"

class TBildSequenz;
class TCanvas;

struct TPoint {
  int X;
  int Y;
  bool operator==(const TPoint&) const = default;
};

void ZeichneSpiralarme(TCanvas& Canvas, const TBildSequenz& Sequenz, int i);

// Point j (0 … 700) of an arm in frame i; `versatz` is 0 for the first arm, π for the second.
TPoint Spiralpunkt(const TBildSequenz& Sequenz, int i, int j, Extended versatz);
