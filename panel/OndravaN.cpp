// The program's entry.
#include <cstdio>

#include "panel/Start.h"
#include "platform/window/Application.h"

int main(int argc, char* argv[]) {
  TApplication application(argc, argv);
  try {
    Application->Initialize();
    ProgrammStarten();
    Application->Run();
  } catch (const Exception& error) {
    // No display, or windows that cannot be made: there is no window to say it in.
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
