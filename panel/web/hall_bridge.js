// The program as the lecture hall's script sees it: window.OndravaProgram,
// announced by the event 'ondrava-program' once the panel exists. The state
// crosses as one structure in the program's memory, its fields named and
// placed by the program (ondrava_hall_felder).
mergeInto(LibraryManager.library, {
  ondrava_hall_offer: function () {
    // (Plain loops: the library's preprocessor takes a destructuring's brackets for its own.)
    const fields = JSON.parse(UTF8ToString(_ondrava_hall_felder()));
    const names = Object.keys(fields);
    const base = _ondrava_hall_zustand();
    // The heap's views are made anew when memory grows: looked up at each use.
    const cells = function (field) { return field.unsigned ? HEAPU32 : HEAP32; };
    window.OndravaProgram = {
      state: function () {
        _ondrava_hall_lesen();
        const state = {};
        for (const name of names) state[name] = cells(fields[name])[(base + fields[name].at) >> 2];
        return state;
      },
      // Whether the program took the state (false: one its panel cannot give).
      follow: function (state) {
        for (const name of names) cells(fields[name])[(base + fields[name].at) >> 2] = state[name];
        return _ondrava_hall_folgen() === 1;
      },
      // Milliseconds the leader's time of day is ahead of this page's; null: this page's own.
      clock: function (offsetMs) { _ondrava_hall_clock(offsetMs === null ? NaN : offsetMs); },
      controls: function (enabled) { _ondrava_hall_controls(enabled ? 1 : 0); },
      leave: function () { _ondrava_hall_verlassen(); },
    };
    window.dispatchEvent(new Event('ondrava-program'));
  },
});
