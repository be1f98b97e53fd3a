// Saving, as long work in pieces (LongWork.h): a progress box once it takes
// longer than half a second, and Abbrechen. Each work holds playback stopped
// for as long as it lives and keeps the frames as they were when saving
// began, so that a rebuild meanwhile (a resize that the box's events deliver)
// neither changes nor frees what is being written.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/pure/BmpFile.h"
#include "platform/pure/GifFile.h"
#include "platform/pure/NewFile.h"
#include "platform/pure/Runtime.h"
#include "platform/window/Dialogs.h"
#include "platform/window/LongWork.h"
#include "video/Videofenster.h"

namespace {

using TPixel = std::shared_ptr<const platform::PixelBuffer>;
using TPause = std::unique_ptr<TForm2::TWiedergabepause>;

bool EndetAuf(const std::string& name, const std::string& endung) {
  return name.size() >= endung.size() &&
         name.compare(name.size() - endung.size(), endung.size(), endung) == 0;
}

// The name without its folder, for the progress box.
std::string OhneOrdner(const std::string& name) {
  const std::size_t trenner = name.find_last_of("/\\");
  return trenner == std::string::npos ? name : name.substr(trenner + 1);
}

constexpr int kGifTyp = 2;

// Every frame as "name01.bmp", "name02.bmp", … (in the web page, which has
// no folders, all of them in one download, "name.zip"), a band of rows a piece.
class TBmpSpeichern : public TLongWork {
 public:
  TBmpSpeichern(TPause Pause, const TBildSequenz& Sequenz, std::string Stamm)
      : pause_(std::move(Pause)), dateien_(Stamm + ".zip"), stamm_(std::move(Stamm)) {
    for (int k = 0; k < Form2->Bildanzahl; ++k) {
      const TBitmap* bild = Sequenz.GetBild(k);
      bilder_.push_back({bild != nullptr, bild ? bild->SharedPixels() : nullptr});
    }
  }

  int Parts() const override { return static_cast<int>(bilder_.size()); }

  int Continue() override {
    // A slot left empty by a failed build has nothing to save; the others still are.
    while (fertig_ < Parts() && !bilder_[fertig_].da) ++fertig_;
    if (fertig_ == Parts()) return fertig_;
    if (!schreiber_) {
      const int nummer = fertig_ + 1;
      const std::string datei = stamm_ + (nummer < 10 ? "0" : "") + IntToStr(nummer) + ".bmp";
      schreiber_ = std::make_unique<platform::BmpWriter>(datei, bilder_[fertig_].pixel.get());
    }
    if (schreiber_->WriteSome()) {
      schreiber_.reset();
      ++fertig_;
    }
    return fertig_;
  }

  void Cancelled() override { dateien_.GiveUp(); }

 private:
  struct TPlatz {
    bool da;
    TPixel pixel;  // none for a frame without pixels: an empty file
  };
  const TPause pause_;
  platform::FileBatch dateien_;
  const std::string stamm_;
  std::vector<TPlatz> bilder_;
  int fertig_ = 0;
  // A file begun and not complete is given up when the work ends.
  std::unique_ptr<platform::BmpWriter> schreiber_;
};

// The whole loop as one animated GIF, "name.gif", a band of rows a piece. Frames
// without pixels (an empty slot, or an empty client area) are left out; the
// trailer is the last piece.
class TGifSpeichern : public TLongWork {
 public:
  TGifSpeichern(TPause Pause, const TBildSequenz& Sequenz, const std::string& Name)
      : pause_(std::move(Pause)) {
    for (int k = 0; k < Form2->Bildanzahl; ++k) {
      const TBitmap* bild = Sequenz.GetBild(k);
      if (TPixel pixel = bild ? bild->SharedPixels() : nullptr) bilder_.push_back(std::move(pixel));
    }
    verzoegerungen_ = platform::GifDelays(Form2->Verzoegerung, static_cast<int>(bilder_.size()));
    const platform::PixelBuffer* erstes = bilder_.empty() ? nullptr : bilder_.front().get();
    schreiber_ = std::make_unique<platform::GifWriter>(Name, erstes ? erstes->Width() : 0,
                                                       erstes ? erstes->Height() : 0);
  }

  int Parts() const override { return std::max(1, static_cast<int>(bilder_.size())); }

  int Continue() override {
    const int anzahl = static_cast<int>(bilder_.size());
    if (fertig_ < anzahl && schreiber_->AddSome(*bilder_[fertig_], verzoegerungen_[fertig_]))
      ++fertig_;
    if (fertig_ < anzahl) return fertig_;
    schreiber_->Finish();
    return Parts();
  }

 private:
  const TPause pause_;
  std::vector<TPixel> bilder_;
  std::vector<int> verzoegerungen_;
  std::unique_ptr<platform::GifWriter> schreiber_;
  int fertig_ = 0;
};

}  // namespace

// The dialog offers two types: the frames as numbered BMP files, or the loop
// as one animated GIF; it opens with the type chosen the previous time.
// Playback is held from the dialog on, whose own event loop may deliver a
// resize that rebuilds the frames: it starts nothing behind the saving's back.
void TBildSequenz::Speichern(std::function<void()> Danach) {
  auto pause = std::make_unique<TForm2::TWiedergabepause>(*Form2);
  Form2->SaveDialog1->Filter = "Bitmap (*.bmp)|*.bmp|GIF-Animation (*.gif)|*.gif";
  if (!Form2->SaveDialog1->Execute()) {
    pause.reset();
    ShowMessage("Speichern nicht erfolgreich");
    Danach();
    return;
  }
  std::string name = Form2->SaveDialog1->FileName;
  if (Form2->SaveDialog1->FilterIndex == kGifTyp) {
    if (!EndetAuf(name, ".gif")) name += ".gif";
    // Players show no GIF frame shorter than that.
    const bool zu_kurz = Form2->Verzoegerung < platform::kFastestGifDelayMs;
    platform::DoLongWork(std::make_unique<TGifSpeichern>(std::move(pause), *this, name),
                         OhneOrdner(name), [zu_kurz, Danach = std::move(Danach)](bool fertig) {
                           if (fertig && zu_kurz) {
                             ShowMessage(
                                 "Die GIF-Datei zeigt jedes Bild 20 ms lang; kürzer zeigen "
                                 "Browser und Präsentationsprogramme GIF-Bilder nicht.");
                           }
                           Danach();
                         });
    return;
  }
  if (!EndetAuf(name, ".bmp")) name += ".bmp";
  platform::DoLongWork(
      std::make_unique<TBmpSpeichern>(std::move(pause), *this, name.substr(0, name.size() - 4)),
      OhneOrdner(name), [Danach = std::move(Danach)](bool) { Danach(); });
}
