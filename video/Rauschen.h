// Noise dots: each a 2 × 2 square at (round(r × Breite), round(r × Hoehe)),
// x drawn before y from the program's one random stream.
#pragma once

class TBildSequenz;
class TCanvas;

void ZeichneRauschen(TCanvas& Canvas, const TBildSequenz& Sequenz, int Punkte);
