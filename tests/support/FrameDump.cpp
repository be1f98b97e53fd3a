// Builds one animation as the first build of a fresh program (or from the random state given),
// size and frame count given, and saves its frames as the program saves
// them: FOLDER/NAME01.bmp, FOLDER/NAME02.bmp, …, and the loop as
// FOLDER/NAME.gif at 40 ms a frame. Built for every system, so that their
// frames can be compared byte for byte.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/pure/GifFile.h"
#include "platform/pure/Random.h"
#include "platform/window/Application.h"
#include "video/Videofenster.h"

namespace {

template <class TSequenz>
std::unique_ptr<TBildSequenz> Build() {
  return TBildSequenz::Create<TSequenz>();
}

std::unique_ptr<TBildSequenz> BuildNamed(const std::string& name) {
  if (name == "spirale") return Build<TFlussspirale>();
  if (name == "flicker") return Build<TFlussflicker>();
  if (name == "spirnoise") return Build<TFlussspirnoise>();
  if (name == "starnoise") return Build<TFlussstarnoise>();
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    std::fprintf(stderr,
                 "usage: frame_dump FOLDER spirale|flicker|spirnoise|starnoise WIDTH HEIGHT COUNT "
                 "[RANDOM_STATE]\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TApplication application(argc, argv);
  Application->Initialize();
  Application->CreateForm(Form2);
  const std::string folder = argv[1];
  const std::string name = argv[2];
  Form2->ClientWidth = std::atoi(argv[3]);
  Form2->ClientHeight = std::atoi(argv[4]);
  Form2->Bildanzahl = std::atoi(argv[5]);
  // The random generator's state at the build, as another page's build began it.
  if (argc == 7) RandSeed = static_cast<std::uint32_t>(std::strtoul(argv[6], nullptr, 10));
  const std::unique_ptr<TBildSequenz> sequenz = BuildNamed(name);
  if (!sequenz) {
    std::fprintf(stderr, "frame_dump: no animation %s\n", name.c_str());
    return 2;
  }
  std::vector<const platform::PixelBuffer*> frames;
  for (std::size_t k = 0; k < sequenz->Bilder.size(); ++k) {
    char file[4096];
    std::snprintf(file, sizeof file, "%s/%s%02zu.bmp", folder.c_str(), name.c_str(), k + 1);
    sequenz->Bilder[k]->SaveToFile(file);
    frames.push_back(sequenz->Bilder[k]->SharedPixels().get());
  }
  platform::WriteGifFile(folder + "/" + name + ".gif", frames,
                         platform::GifDelays(40, static_cast<int>(frames.size())));
  Form2->Visible = false;
  return 0;
}
