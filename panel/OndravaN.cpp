// The program's entry.
#include <cstdio>

#include "panel/Start.h"
#include "platform/qt/Application.h"

int main(int argc, char* argv[]) {
  TApplication application(argc, argv);
  try {
    Application->Initialize();
    ProgrammStarten();
    Application->Run();
  } catch (const ENoDisplay& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
