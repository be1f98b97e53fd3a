// The program's entry: until the control panel exists it shows the video
// window with the spiral.
#include <cstdio>

#include "../platform/qt/Application.h"
#include "../video/Videofenster.h"

int main(int argc, char* argv[]) {
  TApplication application(argc, argv);
  try {
    Application->Initialize();
    Application->CreateForm(Form2);
    Form2->Verzoegerung = 40;
    Form2->Sequenz = TBildSequenz::Create<TFlussspirale>();
    Form2->StartVideo();
    Application->Run();
  } catch (const ENoDisplay& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
