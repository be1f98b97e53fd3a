// The program's offer to the page's own scripts (window/PageOffer.h):
// window.OndravaProgram, announced by the event 'ondrava-program'.
mergeInto(LibraryManager.library, {
  ondrava_page_offer: function () {
    // (Plain loops: the library's preprocessor takes a destructuring's brackets for its own.)
    const offered = JSON.parse(UTF8ToString(_ondrava_page_offered()));
    const names = Object.keys(offered.values);
    // The heap's views are made anew when memory grows: looked up at each use.
    const cells = function (value) { return value.unsigned ? HEAPU32 : HEAP32; };
    const program = {
      state: function () {
        _ondrava_page_read();
        const state = {};
        for (const name of names) state[name] = cells(offered.values[name])[offered.values[name].at >> 2];
        return state;
      },
    };
    offered.calls.forEach(function (name, index) {
      program[name] = function (argument) {
        if (argument !== null && typeof argument === 'object') {
          for (const field of names) cells(offered.values[field])[offered.values[field].at >> 2] = argument[field];
          argument = NaN;
        }
        return _ondrava_page_call(index, argument === null ? NaN : +argument);
      };
    });
    window.OndravaProgram = program;
    window.dispatchEvent(new Event('ondrava-program'));
  },
});
