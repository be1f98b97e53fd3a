// What the playback benchmark needs of the window system and the operating
// system beneath the program, one side for each backend.
#pragma once

#include <chrono>

namespace bench {

// Chooses where the windows go before the application object is made:
// Qt's offscreen platform unless another is asked for; Windows' own screen.
void ChooseDisplay();

// Runs the message loop for `duration`, waiting between messages.
void RunMessagesFor(std::chrono::milliseconds duration);

// CPU time of the whole process, user and system, in seconds.
double ProcessCpuSeconds();
// CPU time of the calling thread, in seconds.
double ThreadCpuSeconds();

}  // namespace bench
