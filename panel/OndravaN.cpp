// The program's entry.
#include <cstdio>

#include "panel/Start.h"
#include "platform/window/Application.h"
#ifdef __EMSCRIPTEN__
#include "panel/web/HoersaalSeite.h"
#endif

int main(int argc, char* argv[]) {
#ifdef __EMSCRIPTEN__
  // In the page, Run hands main over to the browser by unwinding main's
  // stack, and the program lives on in the browser's events: its application
  // object, and the windows it owns, must not go with main's frame.
  static TApplication application(argc, argv);
#else
  TApplication application(argc, argv);
#endif
  try {
    Application->Initialize();
    ProgrammStarten();
#ifdef __EMSCRIPTEN__
    HoersaalAnbieten();
#endif
    Application->Run();
  } catch (const Exception& error) {
    // No display, or windows that cannot be made: there is no window to say it in.
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
