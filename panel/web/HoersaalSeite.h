// Offers the program to the page's lecture hall script (hall.js), once the
// panel and the video window exist.
#pragma once

void HoersaalAnbieten();
