// The modal progress box of long work (web/LongWork.cpp): over the whole
// page, so that nothing under it takes a press or a key, and the tasks that
// run the work's pieces. A fault in a piece ends the work, as an error does,
// and closes the box.
mergeInto(LibraryManager.library, {
  $OndravaProgress: {
    cancelled: false,
    next: 1,
    open: 0,
    // Keys go to the box alone; Esc is Abbrechen, as in a desktop's box.
    key: function (event) {
      if (event.key === 'Escape') OndravaProgress.cancelled = true;
      if (event.key !== 'Tab' && event.key !== 'Enter' && event.key !== ' ') event.preventDefault();
      event.stopPropagation();
    },
  },

  ondrava_progress_open__deps: ['$OndravaProgress'],
  ondrava_progress_open: function (name, parts) {
    const cover = document.getElementById('ondrava-progress');
    document.getElementById('ondrava-progress-name').textContent = UTF8ToString(name);
    document.getElementById('ondrava-progress-text').textContent = '';
    const bar = document.getElementById('ondrava-progress-bar');
    bar.max = parts;
    bar.value = 0;
    const cancel = document.getElementById('ondrava-progress-cancel');
    cancel.onclick = function () { OndravaProgress.cancelled = true; };
    OndravaProgress.cancelled = false;
    cover.addEventListener('keydown', OndravaProgress.key, true);
    cover.hidden = false;
    OndravaProgress.opener = document.activeElement;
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
  ondrava_progress_close: function (box) {
    if (box !== OndravaProgress.open) return;
    OndravaProgress.open = 0;
    const cover = document.getElementById('ondrava-progress');
    cover.removeEventListener('keydown', OndravaProgress.key, true);
    cover.hidden = true;
    const opener = OndravaProgress.opener;
    OndravaProgress.opener = null;
    if (opener && opener.isConnected) opener.focus();
  },

  // The pieces run in tasks of their own, one after another: the browser
  // paints and handles input between them, and, unlike animation frames,
  // they go on while the page is in a background tab.
  ondrava_long_work_begin__deps: ['$OndravaFrames'],
  ondrava_long_work_begin: function () {
    const channel = new MessageChannel();
    channel.port1.onmessage = function () {
      let again = 0;
      try {
        again = _ondrava_web_long_work_task();
      } catch (error) {
        OndravaFrames.fault(error);
        _ondrava_web_long_work_fault();
      }
      if (again) channel.port2.postMessage(0);
      else channel.port1.close();
    };
    channel.port2.postMessage(0);
  },
});
