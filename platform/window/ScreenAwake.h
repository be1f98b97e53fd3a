// Keeps the screen awake, as a video player does while it plays: no dimming,
// no screen saver, no lock, for as long as a TScreenAwake lives. Holds may
// nest; the screen is released when the last one ends. Where the system has
// no way to keep it awake, or refuses, nothing else changes.
//
// Each backend translates: Qt asks the desktop's screen saver on the session
// bus (org.freedesktop.ScreenSaver, else the desktop portal's Inhibit, idle);
// Win32 sets the thread's execution state (display required); the page asks
// for a screen wake lock, and again whenever the page is shown again while
// it is held, since the browser lets it go while the page is hidden.
#pragma once

class TScreenAwake {
 public:
  TScreenAwake();
  TScreenAwake(const TScreenAwake&) = delete;
  TScreenAwake& operator=(const TScreenAwake&) = delete;
  ~TScreenAwake();
};
