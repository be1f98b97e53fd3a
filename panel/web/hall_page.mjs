// The lecture hall in the page: "Hörsaal leiten" makes this page lead a room
// on an MQTT broker (over WebSockets); a page opened with
// #folgen=<room>&broker=<URL> follows it: the leader's animation, frame
// count, delay and random numbers, paused and stopped with it, its frames
// chosen from the leader's clock.
import mqtt from 'mqtt';
import { create as createQr } from 'qrcode/lib/core/qrcode.js';

import * as hall from './hall_protocol.mjs';

const kConnectTimeoutMs = 4000;
const kReconnectMs = 1000;
const kPollMs = 50;
const kReassertMs = 250;

function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
  for (const child of children) node.append(child);
  return node;
}

function button(text, onClick) {
  const node = element('button', { type: 'button' }, text);
  node.addEventListener('click', onClick);
  return node;
}

// A WebSockets address that the page may connect to: ws: or wss: only.
function brokerUrl(text) {
  try {
    const url = new URL(text);
    return url.protocol === 'ws:' || url.protocol === 'wss:' ? url.href : null;
  } catch {
    return null;
  }
}

function servedOverHttp() { return location.protocol === 'http:' || location.protocol === 'https:'; }

// The broker at the page's own origin, when a web server sent the page.
function originBroker() {
  if (!servedOverHttp()) return null;
  return (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/';
}

function fragment() { return new URLSearchParams(location.hash.replace(/^#/, '')); }

// The address students open: this page where a server sent it, else the page
// that the broker's own web server serves.
function followerLink(room, broker) {
  let base;
  if (servedOverHttp()) {
    base = location.origin + location.pathname + location.search;
  } else {
    const url = new URL(broker);
    base = (url.protocol === 'wss:' ? 'https://' : 'http://') + url.host + '/';
  }
  return base + '#folgen=' + room + '&broker=' + encodeURIComponent(broker);
}

// The QR code of `text` as an SVG of its modules, with the quiet zone of four.
function qrSvg(text) {
  const { modules } = createQr(text, { errorCorrectionLevel: 'M' });
  const size = modules.size + 8;
  let path = '';
  for (let row = 0; row < modules.size; row++) {
    for (let col = 0; col < modules.size; col++) {
      if (modules.get(row, col)) path += 'M' + (col + 4) + ' ' + (row + 4) + 'h1v1h-1z';
    }
  }
  const ns = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(ns, 'svg');
  svg.setAttribute('viewBox', '0 0 ' + size + ' ' + size);
  svg.setAttribute('role', 'img');
  svg.setAttribute('aria-label', 'QR-Code des Links');
  svg.setAttribute('shape-rendering', 'crispEdges');
  const background = document.createElementNS(ns, 'rect');
  background.setAttribute('width', size);
  background.setAttribute('height', size);
  background.setAttribute('fill', '#fff');
  const dark = document.createElementNS(ns, 'path');
  dark.setAttribute('d', path);
  dark.setAttribute('fill', '#000');
  svg.append(background, dark);
  return svg;
}

// The program, once the page's WebAssembly has made the panel.
const programReady = new Promise((resolve) => {
  if (window.OndravaProgram) resolve(window.OndravaProgram);
  else window.addEventListener('ondrava-program', () => resolve(window.OndravaProgram), { once: true });
});

function connect(url) {
  return mqtt.connect(url, {
    protocolVersion: 4,
    clean: true,
    keepalive: 10,
    connectTimeout: kConnectTimeoutMs,
    reconnectPeriod: kReconnectMs,
    resubscribe: true,
  });
}

// Connects to the first of `urls` that answers; null when none does.
async function firstAnswering(urls) {
  for (const url of urls) {
    const client = connect(url);
    const answered = await new Promise((resolve) => {
      const timer = setTimeout(() => resolve(false), kConnectTimeoutMs);
      client.once('connect', () => { clearTimeout(timer); resolve(true); });
    });
    if (answered) return { client, url };
    client.end(true);
  }
  return null;
}

const bar = element('div', { id: 'ondrava-hall' });
const status = { role: null, room: null, offset: null, rtt: null, seq: 0, ended: false, applied: 0, syncs: 0, sent: null };
// What the tests and a curious lecturer may read: nothing secret.
window.OndravaHall = { status: () => ({ ...status }) };

// ---- leading ----

class Leading {
  constructor(client, url) {
    this.client = client;
    this.url = url;
    this.key = hall.makeLeaderKey();
    this.seq = 0;
    this.sentAt = 0;
    this.budget = new hall.PingBudget();
    status.role = 'leader';
    status.room = this.key.room;
    client.on('connect', () => this.connected());
    client.on('message', (topic, payload) => this.received(topic, payload));
    client.on('offline', () => this.say('Keine Verbindung zum Broker ' + url + ' – neuer Versuch …'));
    client.subscribe([hall.topics.pings(this.key.room), hall.topics.state(this.key.room)]);
    this.timer = setInterval(() => this.publish(false), kPollMs);
    this.showBox();
    this.connected();
  }

  // On every (re)connect: the state at once, for followers that connected meanwhile.
  connected() {
    this.say('Verbunden mit ' + this.url);
    this.publish(true);
  }

  // The state when it changed, and again every heartbeat.
  publish(always, ended = false) {
    const state = window.OndravaProgram.state();
    const text = JSON.stringify(state);
    const now = Date.now();
    if (!always && !ended && text === status.sent && now - this.sentAt < hall.kHeartbeatMs) return;
    status.sent = text;
    this.sentAt = now;
    this.seq += 1;
    status.seq = this.seq;
    const body = { seq: this.seq, t: hall.localClock(), ...state, ended };
    this.client.publish(hall.topics.state(this.key.room), hall.sealed(this.key, body), { retain: true, qos: 0 });
  }

  received(topic, payload) {
    const room = this.key.room;
    if (topic === hall.topics.state(room)) {
      // Another's message took the retained place: the room's state is said
      // again soon, once for a flood of them. One of this page's own, an echo
      // or a replay, is left to the next heartbeat: answering an echo of an
      // earlier state would send states round for ever.
      if (!this.reassert && !hall.opened(payload, room, 'state', { key: this.key.publicKeyHex })) {
        this.reassert = setTimeout(() => {
          this.reassert = null;
          if (leading === this) this.publish(true);
        }, kReassertMs);
      }
      return;
    }
    const answer = hall.answerToPing(this.key, this.budget, topic, payload);
    if (answer) this.client.publish(answer[0], answer[1], { qos: 0 });
  }

  say(text) { if (this.line) this.line.textContent = text; }

  showBox() {
    const link = followerLink(this.key.room, this.url);
    this.line = element('p', { class: 'ondrava-hall-line', 'aria-live': 'polite' });
    const anchor = element('a', { href: link, id: 'ondrava-hall-link', target: '_blank', rel: 'noopener' }, link);
    this.box = element('div', { id: 'ondrava-hall-box', role: 'dialog', 'aria-labelledby': 'ondrava-hall-title' },
      element('h2', { id: 'ondrava-hall-title' }, 'Hörsaal ' + this.key.room),
      element('p', {}, 'Raum: ', element('strong', { id: 'ondrava-hall-room' }, this.key.room)),
      element('p', {}, 'Link für die Studierenden:'), element('p', {}, anchor),
      element('div', { class: 'ondrava-hall-qr' }, qrSvg(link)), this.line,
      element('p', { class: 'ondrava-hall-buttons' },
        button('Schließen', () => { this.box.hidden = true; leadButton.focus(); }),
        button('Leitung beenden', () => this.stop())));
    document.body.append(this.box);
    leadButton.textContent = 'Hörsaal ' + this.key.room;
  }

  toggleBox() {
    this.box.hidden = !this.box.hidden;
    if (!this.box.hidden) this.box.querySelector('button').focus();
  }

  stop() {
    clearInterval(this.timer);
    this.publish(true, true);
    this.client.end(false);
    this.box.remove();
    leadButton.textContent = 'Hörsaal leiten';
    status.role = null;
    leading = null;
    leadButton.focus();
  }
}

let leading = null;

// Asks for the broker's address; null for Abbrechen.
function askBroker(problem) {
  return new Promise((resolve) => {
    const input = element('input', { type: 'url', id: 'ondrava-hall-broker', placeholder: 'wss://broker.example:8081/',
                                     required: '', autocomplete: 'url' });
    const error = element('p', { class: 'ondrava-hall-error', role: 'alert' }, problem || '');
    const form = element('form', { id: 'ondrava-hall-ask', role: 'dialog', 'aria-labelledby': 'ondrava-hall-ask-title' },
      element('h2', { id: 'ondrava-hall-ask-title' }, 'Hörsaal leiten'),
      element('label', { for: 'ondrava-hall-broker' }, 'Adresse des Brokers (ws:// oder wss://)'), input, error,
      element('p', { class: 'ondrava-hall-buttons' }, element('button', { type: 'submit' }, 'Verbinden'),
        button('Abbrechen', () => { form.remove(); resolve(null); })));
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const url = brokerUrl(input.value.trim());
      if (!url) {
        error.textContent = 'Bitte eine Adresse mit ws:// oder wss:// angeben.';
        return;
      }
      form.remove();
      resolve(url);
    });
    document.body.append(form);
    input.focus();
  });
}

async function lead() {
  if (leading) return leading.toggleBox();
  leadButton.disabled = true;
  try {
    await programReady;
    const candidates = [originBroker(), brokerUrl(fragment().get('broker') || '')].filter(Boolean);
    let found = candidates.length ? await firstAnswering(candidates) : null;
    let problem = candidates.length ? 'Kein Broker antwortet unter ' + candidates.join(', ') + '.' : '';
    while (!found) {
      const url = await askBroker(problem);
      if (!url) return;
      found = await firstAnswering([url]);
      problem = 'Kein Broker antwortet unter ' + url + '.';
    }
    leading = new Leading(found.client, found.url);
  } finally {
    leadButton.disabled = false;
  }
}

// ---- following ----

class Following {
  constructor(room, url) {
    this.room = room;
    this.id = hall.randomFollowerId();
    this.trusted = {};
    this.estimate = new hall.ClockEstimate();
    this.lastSeq = 0;
    this.heardAt = Date.now();
    this.ended = false;
    status.role = 'follower';
    status.room = room;
    this.text = element('span', {}, 'Verbinde mit Hörsaal ' + room + ' …');
    this.banner = element('div', { id: 'ondrava-hall-follow', role: 'status' }, this.text, ' ',
      button('Verlassen', () => this.leave()));
    bar.append(this.banner);
    programReady.then((program) => {
      if (this.left) return;
      program.controls(false);
      this.client = connect(url);
      this.client.on('connect', () => this.synchronise());
      this.client.on('message', (topic, payload) => this.received(topic, payload));
      this.client.subscribe([hall.topics.state(room), hall.topics.pong(room, this.id)]);
      this.resync = setInterval(() => this.synchronise(), hall.kResyncMs);
      this.watch = setInterval(() => this.watchLeader(), 1000);
    });
  }

  received(topic, payload) {
    const at = hall.localClock();
    if (topic === hall.topics.state(this.room)) return this.stateArrived(payload);
    const pong = hall.opened(payload, this.room, 'pong', this.trusted);
    if (pong && this.estimate.answered(pong, at)) this.heardAt = Date.now();
  }

  stateArrived(payload) {
    const state = hall.opened(payload, this.room, 'state', this.trusted);
    if (!state || state.seq <= this.lastSeq) return;
    this.lastSeq = state.seq;
    status.seq = state.seq;
    this.heardAt = Date.now();
    if (state.ended) return this.leaderGone();
    if (this.ended) {
      this.ended = false;
      if (status.offset !== null) window.OndravaProgram.clock(status.offset);
    }
    status.ended = false;
    window.OndravaProgram.follow(state);
    status.applied += 1;
    this.text.textContent = 'Folgt Hörsaal ' + this.room;
  }

  // A burst of pings; the one with the least round trip sets the clock.
  async synchronise() {
    if (this.synchronising) return;
    this.synchronising = true;
    const topic = hall.topics.ping(this.room, this.id);
    const { best, again } = await this.estimate.measure(
      (payload) => this.client.publish(topic, payload, { qos: 0 }), () => this.left);
    this.synchronising = false;
    if (!best || this.left) return;
    if (again) setTimeout(() => this.synchronise(), hall.kRetryMs);
    status.offset = best.offset;
    status.rtt = best.rtt;
    status.syncs += 1;
    if (!this.ended) window.OndravaProgram.clock(best.offset);
  }

  // A leader whose page is hidden may say its state seldom, but it answers
  // pings at once: silence is asked about before it counts as the end.
  watchLeader() {
    const silent = Date.now() - this.heardAt;
    if (this.ended) return;
    if (silent > hall.kLeaderGoneMs) return this.leaderGone();
    if (silent > 2 * hall.kHeartbeatMs && this.client.connected) this.synchronise();
  }

  // The last animation plays on, on this page's own clock.
  leaderGone() {
    if (this.ended) return;
    this.ended = true;
    status.ended = true;
    window.OndravaProgram.clock(null);
    this.text.textContent = 'Hörsaal beendet';
  }

  leave() {
    this.left = true;
    clearInterval(this.resync);
    clearInterval(this.watch);
    if (this.client) this.client.end(true);
    if (window.OndravaProgram) {
      window.OndravaProgram.clock(null);
      window.OndravaProgram.controls(true);
    }
    this.banner.remove();
    leadButton.hidden = false;
    status.role = null;
    history.replaceState(null, '', location.pathname + location.search);
  }
}

const leadButton = button('Hörsaal leiten', lead);
leadButton.id = 'ondrava-hall-lead';
bar.append(leadButton);
// Below the windows' screen, so that nothing above them moves.
document.getElementById('ondrava-screen').after(bar);

const asked = fragment();
if (asked.has('folgen')) {
  const room = asked.get('folgen');
  const url = brokerUrl(asked.get('broker') || '') || originBroker();
  if (hall.isRoom(room) && url) {
    leadButton.hidden = true;
    new Following(room, url);
  } else {
    bar.append(element('span', { role: 'alert' }, 'Dieser Link nennt keinen gültigen Hörsaal.'));
  }
}

window.addEventListener('pagehide', () => { if (leading) leading.stop(); });
