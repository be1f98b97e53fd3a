// The page's side of the web backend (private/Page.h), the part every other
// part builds on: the page's numbers for its windows and controls, its units,
// and what a closed program or a fault looks like. The page is the screen:
// each form is a box on it (page_forms.js), placed as a window manager
// places windows (page_placement.js), drawn on through a canvas
// (page_canvas.js), holding the page's own HTML controls (page_controls.js).
// The page reports what happens and the program's rules decide; what the
// page decides itself is the browser's part of a window manager: where a
// box goes and how large (page_placement.js), its caption bar, moving and
// resizing, and full screen (page_forms.js).
mergeInto(LibraryManager.library, {
  // Objects the library's text cannot hold are made when the page starts.
  $OndravaPage__deps: ['$OndravaFrames', '$OndravaCodes'],
  $OndravaPage__postset: 'OndravaPage.forms = new Map(); OndravaPage.controls = new Map(); ' +
                         'OndravaFrames.show = OndravaPage.showFault;',
  $OndravaPage: {
    forms: null,
    controls: null,
    next: 1,
    front: 1,  // the z-index of the box in front
    ended: false,
    kCaption: 22,  // the caption bar's height, CSS pixels
    kBorder: 1,
    screen: function () { return document.getElementById('ondrava-screen') || document.body; },
    ratio: function () { return window.devicePixelRatio || 1; },
    // The virtual-key code of a key (platform/window/Events.h), or 0.
    virtualKey: function (key) {
      const vk = OndravaCodes.key;
      const named = { PageUp: vk.vkPrior, PageDown: vk.vkNext, End: vk.vkEnd, Home: vk.vkHome,
                      ArrowLeft: vk.vkLeft, ArrowUp: vk.vkUp, ArrowRight: vk.vkRight, ArrowDown: vk.vkDown,
                      Shift: vk.vkShift, Enter: vk.vkReturn, ' ': vk.vkSpace };
      if (key in named) return named[key];
      const f = /^F([0-9]{1,2})$/.exec(key);
      if (f && +f[1] >= 1 && vk.vkF1 + +f[1] - 1 <= vk.vkF24) return vk.vkF1 + +f[1] - 1;
      return 0;
    },
    // The character a key types, or 0 for a key that types none.
    character: function (event) {
      if (event.ctrlKey || event.metaKey || event.altKey) return 0;
      const keys = { Enter: 13, Escape: 27, Backspace: 8 };
      if (event.key in keys) return keys[event.key];
      const chars = Array.from(event.key);
      return chars.length === 1 ? chars[0].codePointAt(0) : 0;
    },
    // Page events run in the same fault guard as the animation frames.
    guarded: function (action) { return OndravaFrames.guarded(action); },
    // A listener that passes a page event on, unless the program has ended, in the fault guard.
    report: function (action) {
      return function (event) {
        if (!OndravaPage.ended) OndravaPage.guarded(function () { action(event); });
      };
    },
    // A fault, shown once on the page (pure/web/frames.js reports it).
    showFault: function (error) {
      const shown = document.getElementById('ondrava-fault');
      if (!shown) return;
      shown.querySelector('.ondrava-fault-text').textContent =
        (error && error.message) ? String(error.message) : String(error);
      shown.hidden = false;
    },
  },

  // The busy cursor as the task ends: the page paints only between tasks, so
  // work begun and ended within one shows none, and the root's class is
  // not changed twice for it (each change restyles the whole page, which
  // the next look at a box's place would wait for).
  $OndravaBusy: {
    busy: false,
    queued: false,
    // The cursor as it stands now on the page.
    apply: function () {
      OndravaBusy.queued = false;
      document.documentElement.classList.toggle('ondrava-busy', OndravaBusy.busy);
    },
  },
  ondrava_busy__deps: ['$OndravaBusy'],
  ondrava_busy: function (on) {
    OndravaBusy.busy = !!on;
    if (OndravaBusy.queued) return;
    OndravaBusy.queued = true;
    queueMicrotask(OndravaBusy.apply);
  },

  // What a closed program looks like on a page: its windows are gone, and
  // the page says how to start it again.
  ondrava_program_ended__deps: ['$OndravaPage'],
  ondrava_program_ended: function () {
    OndravaPage.ended = true;
    for (const form of OndravaPage.forms.values()) form.element.hidden = true;
    const ended = document.getElementById('ondrava-ended');
    if (ended) ended.hidden = false;
  },
});
