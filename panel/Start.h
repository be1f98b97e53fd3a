// Start-up: creates the panel (the main window) and the video window, brings
// the video window's state and the panel's labels in line with the sliders and
// places the video window in the screen's top-left corner.
#pragma once

void ProgrammStarten();

// The steps after creating the two windows: delay, labels, frame count, place.
void StartzustandHerstellen();
