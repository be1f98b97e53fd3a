// The lecture hall's place on every page: the bar with "Hörsaal leiten". The
// hall's own script (hall_page.mjs, with its MQTT client, signatures and QR
// code) is unpacked and run only when the page leads or follows: at the
// first "Hörsaal leiten", or at once for a link with #folgen=.
(function () {
  'use strict';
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

  const hallScript = () => window.ondravaRunPacked('hall');
  let loading = false;
  leadButton.addEventListener('click', () => {
    if (loading) return;
    loading = true;
    hallScript().then(() => window.OndravaHall.lead()).finally(() => { loading = false; });
  });
  if (new URLSearchParams(location.hash.replace(/^#/, '')).has('folgen')) hallScript();
})();
