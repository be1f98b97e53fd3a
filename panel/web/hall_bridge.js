// The program as the lecture hall's script sees it: window.OndravaProgram,
// announced by the event 'ondrava-program' once the panel exists.
mergeInto(LibraryManager.library, {
  ondrava_hall_offer: function () {
    window.OndravaProgram = {
      state: function () { return JSON.parse(UTF8ToString(_ondrava_hall_state())); },
      follow: function (s) {
        return _ondrava_hall_follow(s.animation, s.frames, s.delay, s.mode, s.seed, s.frame) === 1;
      },
      // Milliseconds the leader's time of day is ahead of this page's; null: this page's own.
      clock: function (offsetMs) { _ondrava_hall_clock(offsetMs === null ? NaN : offsetMs); },
      controls: function (enabled) { _ondrava_hall_controls(enabled ? 1 : 0); },
    };
    window.dispatchEvent(new Event('ondrava-program'));
  },
});
