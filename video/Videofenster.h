// The video window and the frame sequences it plays. TForm2 holds the state
// the whole program shares (frames per sequence, delay, current sequence,
// playback thread) and is reached through the global Form2. A TBildSequenz is
// one animation: its frames, all of the window's client size, built in advance.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/pure/Bitmap.h"
#include "platform/pure/Object.h"
#include "platform/pure/Thread.h"
#include "platform/window/Cursor.h"
#include "platform/window/Form.h"
#include "platform/window/SaveDialog.h"
#include "platform/window/ScreenAwake.h"

class TBildSequenz : public TObject {
 protected:
  // Only Create makes sequences, so every sequence is built when it exists.
  class Bauschluessel {
    Bauschluessel() = default;
    friend class TBildSequenz;
  };

 public:
  explicit TBildSequenz(Bauschluessel) {}

  // Constructs a sequence and builds it. The build runs once the object is
  // complete, so it reaches the animation's own Berechnen by virtual dispatch.
  // When the build fails, the sequence is released and the error goes on.
  template <class TSequenz>
  static std::unique_ptr<TSequenz> Create() {
    auto sequenz = std::make_unique<TSequenz>(Bauschluessel{});
    Baue(*sequenz);
    return sequenz;
  }

  std::vector<std::unique_ptr<TBitmap>> Bilder;
  std::int32_t Hoehe = 0;
  std::int32_t Breite = 0;
  std::int32_t MitteX = 0;
  std::int32_t MitteY = 0;
  // The random generator's state when the build began: the same state gives
  // the same noise at any size.
  std::uint32_t Zufallsbeginn = 0;

  // Builds every frame at the window's client size and frame count.
  virtual void Berechnen();
  // The frame at `index`, or none for an empty slot or an index outside the array.
  TBitmap* GetBild(int index) const;
  // Stores `n` as the frame count and rebuilds the window's current sequence.
  void SetBildanzahl(int n);
  // Asks for a name and writes every frame as a numbered BMP file:
  // "name01.bmp", "name02.bmp", … (or the loop as one GIF), holding playback
  // stopped meanwhile; `Danach` runs once the saving is complete, given up in
  // its progress box, or the dialog cancelled. A file that cannot be written
  // ends the saving there with an EFileError, without `Danach`; the files
  // before it stay. In the page the saving goes on after Speichern returns.
  void Speichern(std::function<void()> Danach);

 private:
  // Every build runs here, inside a TForm2::TBau.
  static void Baue(TBildSequenz& Sequenz);
  friend class TForm2;
};

// "Variabler Wahrnehmungsraum": a two-armed spiral turning by π / N per frame.
class TFlussspirale : public TBildSequenz {
 public:
  using TBildSequenz::TBildSequenz;
  void Berechnen() override;
};

// "Flicker Phantome (nur Rauschen)": 1901 fresh noise dots per frame.
class TFlussflicker : public TBildSequenz {
 public:
  using TBildSequenz::TBildSequenz;
  void Berechnen() override;
};

// "Flicker + Spirale": the spiral's two arms and 801 noise dots per frame.
class TFlussspirnoise : public TBildSequenz {
 public:
  using TBildSequenz::TBildSequenz;
  void Berechnen() override;
};

// "Flicker + Stern": 30 rays turning by a ray spacing per loop, and 801 noise dots.
class TFlussstarnoise : public TBildSequenz {
 public:
  using TBildSequenz::TBildSequenz;
  void Berechnen() override;
};

// Plays the current sequence: whenever the frame that belongs to the local
// time of day changes, it draws that frame onto the video window. Each step
// draws the frame of its moment if it changed and is due again when the
// frame can change next.
class TVideoThread : public TThread {
 public:
  ~TVideoThread() override;

  std::int32_t Bildanzahl = 0;
  std::int32_t Verzoegerung = 0;

  // (time of day in ms div delay) mod count, in exactly this arithmetic:
  // t × 24 × 3600 × 1000 / delay in extended precision, truncated to 64 bits.
  static std::int64_t Bildindex(double t, std::int32_t Verzoegerung, std::int32_t Bildanzahl);

 protected:
  TNextStep Step() override;

 private:
  std::int64_t NaechsterWechselUs(std::int64_t jetzt, std::int64_t index) const;
  std::int64_t letztes_ = -1;
};

class TForm2;

// The delay per frame in ms: a single atomic 32-bit value, read whole by the
// playback thread while the panel writes it. Writing it also wakes a
// sleeping playback thread, so that the new delay takes effect at once.
class TVerzoegerung {
 public:
  explicit TVerzoegerung(TForm2& Fenster) : fenster_(Fenster) {}
  TVerzoegerung(const TVerzoegerung&) = delete;
  TVerzoegerung& operator=(std::int32_t Wert);
  operator std::int32_t() const { return wert_.load(); }

 private:
  TForm2& fenster_;
  std::atomic<std::int32_t> wert_{0};
};

class TForm2 : public TForm {
 public:
  TForm2();
  ~TForm2() override;

  std::unique_ptr<TVideoThread> VideoThread;
  std::int32_t Bildanzahl = 0;
  TVerzoegerung Verzoegerung{*this};
  // The index of the frame the playback thread drew last, -1 before any.
  std::atomic<std::int64_t> GezeigtesBild{-1};
  std::unique_ptr<TBildSequenz> Sequenz;
  // When set, every build begins the random stream here instead of where the
  // generator stands: a page that follows another builds that page's noise.
  std::optional<std::uint32_t> Zufallsstart;
  const std::unique_ptr<TSaveDialog> SaveDialog1 = std::make_unique<TSaveDialog>();

  void FormCreate(TObject* Sender);
  void FormResize(TObject* Sender);
  void FormClick(TObject* Sender);
  void FormDblClick(TObject* Sender);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key);
  void FormKeyPress(TObject* Sender, char32_t& Key);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

  // Starts playback of the current sequence; does nothing without one, and
  // nothing while playback is held (below). While it plays in the visible
  // window the screen stays awake.
  void StartVideo();
  // Stops playback and waits for the thread to end; the screen may sleep again.
  void StopVideo();
  // Draws the current sequence's frame `index` and remembers it as the one
  // on show (playback draws every frame so); nothing for an index without one.
  void ZeigeBild(int index);

  // Holds playback stopped for a scope: stops it on entry, and StartVideo
  // starts nothing until the last hold ends. Saving holds playback so that a
  // resize delivered by the save dialog's own event loop rebuilds but does
  // not start a thread behind the saving code's back.
  class TWiedergabepause {
   public:
    explicit TWiedergabepause(TForm2& Fenster);
    TWiedergabepause(const TWiedergabepause&) = delete;
    TWiedergabepause& operator=(const TWiedergabepause&) = delete;
    ~TWiedergabepause();

   private:
    TForm2& fenster_;
  };

  // A build in progress, which holds playback too and shows the wait cursor.
  // Building shows the window, and the resize that showing may report arrives
  // before the build reads the client size: FormResize ignores it, so it
  // neither rebuilds the sequence that is about to be replaced nor starts anything.
  class TBau {
   public:
    explicit TBau(TForm2& Fenster);
    TBau(const TBau&) = delete;
    TBau& operator=(const TBau&) = delete;
    ~TBau();

   private:
    TWiedergabepause pause_;
    TBusyCursor busy_;
    TForm2& fenster_;
  };

  bool BautGerade() const { return baue_ > 0; }

 private:
  int pausen_ = 0;
  int baue_ = 0;
  std::unique_ptr<TScreenAwake> wach_;
};

extern TForm2* Form2;
