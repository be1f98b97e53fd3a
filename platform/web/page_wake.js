// The screen wake lock while the program keeps the screen awake
// (web/ScreenAwake.cpp). The browser lets the lock go whenever the page is
// hidden; it is asked for again when the page is shown while still wanted.
// Where the page has no wake lock (it needs a secure context: a page from
// disk or https, not plain http) or the browser refuses it, nothing else
// changes.
mergeInto(LibraryManager.library, {
  $OndravaWake__postset: 'document.addEventListener("visibilitychange", function () { OndravaWake.ask(); });',
  $OndravaWake: {
    wanted: false,
    asking: false,
    lock: null,
    ask: function () {
      const wake = OndravaWake;
      if (!wake.wanted || wake.lock || wake.asking || document.visibilityState !== 'visible') return;
      if (!navigator.wakeLock || typeof navigator.wakeLock.request !== 'function') return;
      wake.asking = true;
      let asked;
      try {
        asked = navigator.wakeLock.request('screen');
      } catch (error) {
        wake.asking = false;
        return;
      }
      Promise.resolve(asked).then(function (lock) {
        wake.asking = false;
        if (!wake.wanted) {
          lock.release();
          return;
        }
        wake.lock = lock;
        lock.addEventListener('release', function () {
          if (wake.lock === lock) wake.lock = null;
        });
      }, function () {
        wake.asking = false;
      });
    },
  },

  ondrava_screen_awake__deps: ['$OndravaWake'],
  ondrava_screen_awake: function (awake) {
    OndravaWake.wanted = awake !== 0;
    if (OndravaWake.wanted) {
      OndravaWake.ask();
    } else if (OndravaWake.lock) {
      const lock = OndravaWake.lock;
      OndravaWake.lock = null;
      lock.release();
    }
  },
});
