// The panel's state as a lecture hall shares it, and a panel that follows
// another's: the same animation, frame count, delay and random numbers, and
// playback paused and stopped with it, its frames chosen from the leading
// page's clock. The frames are built at this window's own size.
#pragma once

#include <cstdint>
#include <optional>

enum class THoersaalWiedergabe { Gestoppt = 0, Pausiert = 1, Spielt = 2 };

struct THoersaalZustand {
  // 0 for none, else the animation's button in the panel's order, from 1.
  int Animation = 0;
  int Bildanzahl = 0;
  int Verzoegerung = 0;
  THoersaalWiedergabe Wiedergabe = THoersaalWiedergabe::Gestoppt;
  // The random generator's state when the frames on show began to be built.
  std::uint32_t Zufall = 0;
  // The frame on show while paused, -1 for none.
  int Bild = -1;
};

THoersaalZustand HoersaalZustand();

// Brings the panel and the video window to `zustand`, as clicks in the panel
// would; a video window closed meanwhile comes back while the leader plays.
// A state that the panel's controls cannot give changes nothing: false.
bool HoersaalFolgen(const THoersaalZustand& zustand);

// Whether the panel's controls take input: not while the page follows (and
// the panel's name says so, for assistive technology).
void HoersaalBedienbar(bool bedienbar);

// Leaves the hall: the panel's controls, the page's own clock and its own
// random stream (where it stood when following began) come back.
void HoersaalVerlassen();

// The clock that chooses the frames: the local time moved by `versatz_us`
// (the leading page's time of day less this one's), or this page's own again.
// A new offset for the moved clock changes it in place: playback goes on.
void HoersaalUhr(std::optional<std::int64_t> versatz_us);
