// The lecture hall's place on every page: the bar with "Hörsaal leiten". The
// hall's own script (hall_page.mjs, with its MQTT client, signatures and QR
// code) is unpacked and run only when the page leads or follows: at the
// first "Hörsaal leiten", or at once for a link with #folgen=. A page that
// cannot start has no bar (page_guard.js says why); where the hall's script
// cannot run, the bar says so in place of its button.
(function () {
  'use strict';
  const loading = window.OndravaLoading;
  if (loading.failed) return;
  const bar = document.createElement('div');
  bar.id = 'ondrava-hall';
  const leadButton = document.createElement('button');
  leadButton.type = 'button';
  leadButton.id = 'ondrava-hall-lead';
  leadButton.textContent = 'Hörsaal leiten';
  bar.append(leadButton);
  // Below the windows' screen, so that nothing above them moves.
  document.getElementById('ondrava-screen').after(bar);
  // Until the hall's script runs, this page neither leads nor follows.
  window.OndravaHall = { status: () => ({ role: null }) };

  const kAgain = ' Bitte laden Sie die Datei neu herunter.';
  const kUnavailable = {
    incomplete: 'Hörsaal nicht verfügbar: Diese Datei ist unvollständig.' + kAgain,
    damaged: 'Hörsaal nicht verfügbar: Diese Datei ist beschädigt.' + kAgain,
  };
  function unavailable(error) {
    console.error('Ondrava:', error);
    const said = document.createElement('span');
    said.className = 'ondrava-hall-error';
    said.setAttribute('role', 'alert');
    said.textContent = kUnavailable[error && error.ondravaKind] ||
                       'Hörsaal nicht verfügbar. Fehler: ' + String((error && error.message) || error);
    bar.replaceChildren(said);
  }

  const hallScript = () => loading.runPacked('hall');
  const asked = new URLSearchParams(location.hash.replace(/^#/, ''));
  // The leader's link (ondrava-hoersaal prints it) names the hall's password
  // for leading: kept for the hall's script alone and out of the address at
  // once, so that no screen shows it; the page leads at once.
  if (asked.has('leiten')) {
    window.ondravaHallPassword = asked.get('leiten').slice(0, 200);
    asked.delete('leiten');
    const rest = asked.toString();
    history.replaceState(null, '', location.pathname + location.search + (rest ? '#' + rest : ''));
  }
  let starting = false;
  leadButton.addEventListener('click', () => {
    if (starting) return;
    starting = true;
    hallScript().then(() => window.OndravaHall.lead(), unavailable)
      .catch((error) => console.error('Ondrava:', error))
      .finally(() => { starting = false; });
  });
  if (window.ondravaHallPassword) leadButton.click();
  else if (asked.has('folgen')) hallScript().catch(unavailable);
})();
