// The modal progress box of long work (web/LongWork.cpp) and the tasks that
// run the work's pieces. From the work's first piece to its end a cover lies
// over the whole page, so that nothing under it takes a press or a key (a
// second click on "Speichern" would begin a second save); it is clear until
// the box opens on it. A fault in a piece ends the work, as an error does.
mergeInto(LibraryManager.library, {
  $OndravaProgress: {
    cancelled: false,
    next: 1,
    open: 0,
    cover: function () {
      const cover = document.getElementById('ondrava-progress');
      cover.classList.add('ondrava-progress-clear');
      cover.addEventListener('keydown', OndravaProgress.key, true);
      cover.hidden = false;
      cover.focus();
    },
    uncover: function () {
      const cover = document.getElementById('ondrava-progress');
      cover.removeEventListener('keydown', OndravaProgress.key, true);
      // The focus leaves with the cover now, not at the browser's next rendering.
      if (cover.contains(document.activeElement)) document.activeElement.blur();
      cover.hidden = true;
    },
    // Keys go to the box alone, and Tab stays on its one button; Esc is
    // Abbrechen, as in a desktop's box.
    key: function (event) {
      if (event.key === 'Escape' && OndravaProgress.open) OndravaProgress.cancelled = true;
      const pressing = event.target.id === 'ondrava-progress-cancel' && (event.key === 'Enter' || event.key === ' ');
      if (!pressing) event.preventDefault();
      event.stopPropagation();
    },
  },

  ondrava_progress_covered: function () { return document.getElementById('ondrava-progress').hidden ? 0 : 1; },

  ondrava_progress_open__deps: ['$OndravaProgress'],
  ondrava_progress_open: function (name, parts, cover) {
    document.getElementById('ondrava-progress-name').textContent = UTF8ToString(name);
    document.getElementById('ondrava-progress-text').textContent = '';
    const bar = document.getElementById('ondrava-progress-bar');
    bar.max = parts;
    bar.value = 0;
    const cancel = document.getElementById('ondrava-progress-cancel');
    cancel.onclick = function () { OndravaProgress.cancelled = true; };
    OndravaProgress.cancelled = false;
    if (cover) OndravaProgress.cover();
    document.getElementById('ondrava-progress').classList.remove('ondrava-progress-clear');
    cancel.focus();
    OndravaProgress.open = OndravaProgress.next++;
    return OndravaProgress.open;
  },

  ondrava_progress_show__deps: ['$OndravaProgress'],
  ondrava_progress_show: function (box, done, text) {
    if (box !== OndravaProgress.open) return 1;
    document.getElementById('ondrava-progress-bar').value = done;
    document.getElementById('ondrava-progress-text').textContent = UTF8ToString(text);
    return OndravaProgress.cancelled ? 1 : 0;
  },

  ondrava_progress_close__deps: ['$OndravaProgress'],
  ondrava_progress_close: function (box, uncover) {
    if (box !== OndravaProgress.open) return;
    OndravaProgress.open = 0;
    if (uncover) {
      OndravaProgress.uncover();
      return;
    }
    const cover = document.getElementById('ondrava-progress');
    cover.classList.add('ondrava-progress-clear');
    cover.focus();
  },

  // The pieces run in tasks of their own, one after another: the browser
  // paints and handles input between them, and, unlike animation frames,
  // they go on while the page is in a background tab.
  ondrava_long_work_begin__deps: ['$OndravaFrames', '$OndravaProgress'],
  ondrava_long_work_begin: function () {
    OndravaProgress.cover();
    const channel = new MessageChannel();
    channel.port1.onmessage = function () {
      let again = 0;
      try {
        again = _ondrava_web_long_work_task();
      } catch (error) {
        OndravaFrames.fault(error);
        _ondrava_web_long_work_fault();
      }
      if (again) {
        channel.port2.postMessage(0);
        return;
      }
      channel.port1.close();
      OndravaProgress.uncover();
    };
    channel.port2.postMessage(0);
  },
});
