// The desktop's wait cursor over every window of the program for as long as
// a TBusyCursor lives, so that long work (building frames, writing files)
// shows itself; it returns to normal on every way out of the scope, errors
// included. Scopes may nest.
#pragma once

class TBusyCursor {
 public:
  TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
  ~TBusyCursor();
};
