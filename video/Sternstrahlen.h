// The star: 30 rays 12° apart, each three lines at +0°, +0.5° and +1° that
// reach the ellipse with semi-axes Breite and Hoehe; frame i is turned by
// i / N of the ray spacing.
#pragma once

#include "platform/pure/Runtime.h"
#include "video/Linienende.h"

class TBildSequenz;
class TCanvas;

void ZeichneSternstrahlen(TCanvas& Canvas, const TBildSequenz& Sequenz, int i);

// End of the line of ray j in frame i turned on by `d` (0, π / 360 or π / 180).
TPoint Strahlende(const TBildSequenz& Sequenz, int i, int j, Extended d);

// That line's angle in frame i of n, stored as a double; it does not depend on the frame's size.
double Strahlwinkel(int n, int i, int j, Extended d);
