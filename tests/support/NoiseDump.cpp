// Builds each noise animation as the program would right after start and
// saves its frames into the folder given, so that two runs can be compared.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/window/Application.h"
#include "video/Videofenster.h"

namespace {

template <class TSequenz>
void BuildAndSave(const std::string& folder, const std::string& name) {
  auto sequenz = TBildSequenz::Create<TSequenz>();
  for (std::size_t k = 0; k < sequenz->Bilder.size(); ++k) {
    sequenz->Bilder[k]->SaveToFile(folder + "/" + name + std::to_string(k + 1) + ".bmp");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: noise_dump FOLDER\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TApplication application(argc, argv);
  Application->Initialize();
  Application->CreateForm(Form2);
  const std::string folder = argv[1];
  BuildAndSave<TFlussflicker>(folder, "flicker");
  BuildAndSave<TFlussspirnoise>(folder, "spirnoise");
  BuildAndSave<TFlussstarnoise>(folder, "starnoise");
  BuildAndSave<TFlussflicker>(folder, "flicker_again");
  return 0;
}
