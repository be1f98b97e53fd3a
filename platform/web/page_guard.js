// The page's first script, at the head's start, before anything that a file
// cut short or damaged could lose: it says on the page, in one message, why
// Ondrava does not start. A file cut short (a download broken off, a full
// USB stick) lacks the page's last element: the guard looks for it once the
// page is parsed, and takes the errors of a script cut in two for its
// signs. The loader (page_loader.js, near the page's end) reports the rest
// here: a packed part changed, a browser that lacks what the page needs, a
// program that fails as it starts. Until the program has started, an
// uncaught error or rejection is such a failure; after that the program's
// own fault report takes over.
(function () {
  'use strict';
  const kAgain = ' Bitte laden Sie die Datei neu herunter.';
  const kNewer = ' Bitte öffnen Sie die Seite in einem aktuellen Browser.';
  const kTexts = {
    incomplete: 'Diese Datei ist unvollständig: Ondrava kann so nicht starten.' + kAgain,
    damaged: 'Diese Datei ist beschädigt: Ondrava kann so nicht starten.' + kAgain,
    noWasm: 'Dieser Browser kann Ondrava nicht starten: Ihm fehlt WebAssembly.' + kNewer,
    noUnpacking: 'Dieser Browser kann Ondrava nicht starten: Ihm fehlt das Entpacken von Daten ' +
                 '(DecompressionStream).' + kNewer,
    oldWasm: 'Dieser Browser kann Ondrava nicht starten: Er kann das WebAssembly der Seite nicht übersetzen.' + kNewer,
    failed: 'Ondrava konnte nicht starten. Bitte laden Sie die Seite neu.',
  };

  let shown = null;
  let started = false;
  let markComplete;
  const loading = {
    texts: kTexts,
    // The kind of the failure shown, or null.
    get failed() { return shown; },
    // Resolves once the page is parsed to its end, and never for a file cut short.
    complete: new Promise((resolve) => { markComplete = resolve; }),
    // The one message of a page that cannot start: the first failure's.
    fail: function (kind, error) {
      if (error !== undefined) console.error('Ondrava:', error);
      if (shown || started) return;
      shown = kTexts[kind] ? kind : 'failed';
      const message = document.createElement('p');
      message.id = 'ondrava-failed';
      message.setAttribute('role', 'alert');
      message.textContent = kTexts[shown];
      if (shown === 'failed' && error !== undefined) message.textContent += ' (' + String((error && error.message) || error) + ')';
      const screen = document.getElementById('ondrava-screen');
      if (screen) screen.prepend(message);
      else document.body.append(message);
      // Without a program there is no hall to lead.
      const hall = document.getElementById('ondrava-hall');
      if (hall) hall.remove();
    },
    started: function () { started = true; },
  };
  window.OndravaLoading = loading;

  // Errors while the page is parsed are judged once it is: a script cut in
  // two is a cut file's, any other stops the start.
  const early = [];
  const failure = (event, reason) => {
    if (started) return;
    event.preventDefault();
    if (document.readyState === 'loading') early.push(reason);
    else loading.fail('failed', reason);
  };
  window.addEventListener('error', (event) => failure(event, event.error || event.message));
  window.addEventListener('unhandledrejection', (event) => failure(event, event.reason));
  document.addEventListener('DOMContentLoaded', () => {
    if (!document.getElementById('ondrava-page-end')) {
      loading.fail('incomplete', early[0] || new Error('the file ends before the page does'));
    } else if (early.length) {
      loading.fail('failed', early[0]);
    } else {
      markComplete();
    }
  });
})();
