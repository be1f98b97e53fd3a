// The two arms of the spiral, drawn alike by the spiral and by the spiral
// with noise: 701 points per arm, the second arm turned by π, frame i turned
// by i × π / N.
#pragma once

#include "platform/pure/Runtime.h"
#include "video/Linienende.h"

class TBildSequenz;
class TCanvas;

void ZeichneSpiralarme(TCanvas& Canvas, const TBildSequenz& Sequenz, int i);

// Point j (0 … 700) of an arm in frame i; `versatz` is 0 for the first arm, π for the second.
TPoint Spiralpunkt(const TBildSequenz& Sequenz, int i, int j, Extended versatz);

// The parts of a point that do not depend on the frame's size, each stored as
// a double: its angle a and its radius as a fraction f of the frame's size.
struct TSpiralwinkel {
  double a;
  double f;
};
// Frame i's turn of n, i / n × π, in extended precision.
Extended Spiraldrehung(int n, int i);
TSpiralwinkel Spiralwinkel(Extended Drehung, int j, Extended versatz);
