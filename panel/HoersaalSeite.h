// Offers the program to the lecture hall's script of the page it runs in
// (nothing on the desktop), once the panel and the video window exist.
#pragma once

void HoersaalAnbieten();
