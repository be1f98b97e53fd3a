// The program's entry.
#include "panel/HoersaalSeite.h"
#include "panel/Start.h"
#include "platform/window/Application.h"

// Hands RunProgram a start-up step that creates the windows before offering the program.
int main(int argc, char* argv[]) {
  return platform::RunProgram(argc, argv, [] {
    ProgrammStarten();
    HoersaalAnbieten();
  });
}
