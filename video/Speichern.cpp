#include <string>

#include "platform/pure/Runtime.h"
#include "platform/window/Cursor.h"
#include "platform/window/Dialogs.h"
#include "video/Videofenster.h"

namespace {

bool EndetAufBmp(const std::string& name) {
  const std::string endung = ".bmp";
  return name.size() >= endung.size() &&
         name.compare(name.size() - endung.size(), endung.size(), endung) == 0;
}

}  // namespace

void TBildSequenz::Speichern() {
  Form2->SaveDialog1->Filter = "Bitmap (*.bmp)|*.bmp";
  if (!Form2->SaveDialog1->Execute()) {
    ShowMessage("Speichern nicht erfolgreich");
    return;
  }
  std::string name = Form2->SaveDialog1->FileName;
  if (!EndetAufBmp(name)) name += ".bmp";
  const std::string stamm = name.substr(0, name.size() - 4);
  const int n = Form2->Bildanzahl;
  const TBusyCursor busy;
  for (int k = 1; k <= n; ++k) {
    const std::string datei = stamm + (k < 10 ? "0" : "") + IntToStr(k) + ".bmp";
    // A slot left empty by a failed build has nothing to save; the others still are.
    if (const TBitmap* bild = Form2->Sequenz->GetBild(k - 1)) bild->SaveToFile(datei);
  }
}
