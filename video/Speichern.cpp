#include <memory>
#include <string>
#include <vector>

#include "platform/pure/GifFile.h"
#include "platform/pure/NewFile.h"
#include "platform/pure/Runtime.h"
#include "platform/window/Cursor.h"
#include "platform/window/Dialogs.h"
#include "video/Videofenster.h"

namespace {

bool EndetAuf(const std::string& name, const std::string& endung) {
  return name.size() >= endung.size() &&
         name.compare(name.size() - endung.size(), endung.size(), endung) == 0;
}

constexpr int kGifTyp = 2;

// Every frame as "name01.bmp", "name02.bmp", … (in the web page, which has
// no folders, all of them in one download, "name.zip").
void SpeichereBmp(std::string name) {
  if (!EndetAuf(name, ".bmp")) name += ".bmp";
  const std::string stamm = name.substr(0, name.size() - 4);
  const platform::FileBatch dateien(stamm + ".zip");
  const int n = Form2->Bildanzahl;
  for (int k = 1; k <= n; ++k) {
    const std::string datei = stamm + (k < 10 ? "0" : "") + IntToStr(k) + ".bmp";
    // A slot left empty by a failed build has nothing to save; the others still are.
    if (const TBitmap* bild = Form2->Sequenz->GetBild(k - 1)) bild->SaveToFile(datei);
  }
}

// The whole loop as one animated GIF, "name.gif". Frames without pixels (an
// empty slot, or an empty client area) are left out.
void SpeichereGif(std::string name) {
  if (!EndetAuf(name, ".gif")) name += ".gif";
  std::vector<std::shared_ptr<const platform::PixelBuffer>> bilder;
  for (int k = 0; k < Form2->Bildanzahl; ++k) {
    const TBitmap* bild = Form2->Sequenz->GetBild(k);
    if (auto pixel = bild ? bild->SharedPixels() : nullptr) bilder.push_back(std::move(pixel));
  }
  std::vector<const platform::PixelBuffer*> frames;
  for (const auto& bild : bilder) frames.push_back(bild.get());
  platform::WriteGifFile(name, frames,
                         platform::GifDelays(Form2->Verzoegerung, static_cast<int>(frames.size())));
}

}  // namespace

// The dialog offers two types: the frames as numbered BMP files, or the loop
// as one animated GIF; it opens with the type chosen the previous time.
void TBildSequenz::Speichern() {
  Form2->SaveDialog1->Filter = "Bitmap (*.bmp)|*.bmp|GIF-Animation (*.gif)|*.gif";
  if (!Form2->SaveDialog1->Execute()) {
    ShowMessage("Speichern nicht erfolgreich");
    return;
  }
  const std::string name = Form2->SaveDialog1->FileName;
  if (Form2->SaveDialog1->FilterIndex == kGifTyp) {
    {
      const TBusyCursor busy;
      SpeichereGif(name);
    }
    // Players show no GIF frame shorter than that.
    if (Form2->Verzoegerung < platform::kFastestGifDelayMs) {
      ShowMessage(
          "Die GIF-Datei zeigt jedes Bild 20 ms lang; kürzer zeigen Browser und "
          "Präsentationsprogramme GIF-Bilder nicht.");
    }
    return;
  }
  const TBusyCursor busy;
  SpeichereBmp(name);
}
