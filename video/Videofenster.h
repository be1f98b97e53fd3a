// The video window and the frame sequences it plays. TForm2 holds the state
// the whole program shares (frames per sequence, delay, current sequence,
// playback thread) and is reached through the global Form2. A TBildSequenz is
// one animation: its frames, all of the window's client size, built in advance.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "../platform/pure/Bitmap.h"
#include "../platform/pure/Object.h"
#include "../platform/qt/Form.h"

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
    sequenz->Berechnen();
    return sequenz;
  }

  std::vector<std::unique_ptr<TBitmap>> Bilder;
  std::int32_t Hoehe = 0;
  std::int32_t Breite = 0;
  std::int32_t MitteX = 0;
  std::int32_t MitteY = 0;

  // Builds every frame at the window's client size and frame count.
  virtual void Berechnen();
  // The frame at `index`, or none for an empty slot or an index outside the array.
  TBitmap* GetBild(int index) const;
  // Stores `n` as the frame count and rebuilds the window's current sequence.
  void SetBildanzahl(int n);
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

class TForm2 : public TForm {
 public:
  TForm2();
  ~TForm2() override;

  std::int32_t Bildanzahl = 0;
  // Written by the panel while the playback thread reads it.
  std::atomic<std::int32_t> Verzoegerung{0};
  std::unique_ptr<TBildSequenz> Sequenz;

  void FormCreate(TObject* Sender);
};

extern TForm2* Form2;
