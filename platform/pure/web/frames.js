// The browser's animation frames that drive the page's thread steps
// (web/Thread.cpp). Each frame runs in a guard: a fault in a step (a script
// error, or a trap of the WebAssembly) is reported once and the frames go
// on, so that one bad step does not end playback for good.
mergeInto(LibraryManager.library, {
  $OndravaFrames: {
    reported: false,
    // Where a fault is shown; the page's script puts its own report here.
    show: null,
    fault: function (error) {
      console.error('Ondrava:', error);
      if (OndravaFrames.reported) return;
      OndravaFrames.reported = true;
      if (OndravaFrames.show) OndravaFrames.show(error);
    },
    guarded: function (action) {
      try {
        return action();
      } catch (error) {
        OndravaFrames.fault(error);
        return undefined;
      }
    },
  },

  ondrava_frames_fault__deps: ['$OndravaFrames'],
  ondrava_frames_fault: function (what) { OndravaFrames.fault(new Error(UTF8ToString(what))); },

  ondrava_frames_start__deps: ['$OndravaFrames'],
  ondrava_frames_start: function () {
    const tick = function (time) {
      const again = OndravaFrames.guarded(function () { return _ondrava_web_animation_frame(time); });
      // A frame that faulted asks for the next one all the same.
      if (again !== 0) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  },
});
