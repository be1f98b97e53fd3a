// The lecture hall in the page: "Hörsaal leiten" makes this page lead a room
// on an MQTT broker (over WebSockets); a page opened with
// #folgen=<room>&broker=<URL> follows it: the leader's animation, frame
// count, delay and random numbers, paused and stopped with it, its frames
// chosen from the leader's clock. The rules are hall_rules.mjs's; this is
// the page's side: the connection, the leader's box and the follower's line.
// It runs when the page first leads or follows (hall_start.js, which made
// the bar and its button, and calls OndravaHall.lead() for each click).
import { create as createQr } from 'qrcode/lib/core/qrcode.js';

import { connectBroker } from './hall_mqtt.mjs';
import * as hall from './hall_protocol.mjs';
import { HallFollower, HallLeader, kTickMs } from './hall_rules.mjs';

const kConnectTimeoutMs = 4000;
const kReconnectMs = 1000;
// A page that serves this page answers a probe of its own within this.
const kProbeMs = 5000;
// The longest address a link may name for the page or the broker; a
// follower's link fits a QR code with room to spare.
const kLongestAddress = 1000;
// The broker's account of a leading page (./scripts/hoersaal makes its
// password for each hall): the leader's link names the password.
const kLeaderAccount = 'leitung';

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

// An address of one of `protocols`, not longer than kLongestAddress, or null.
function addressOf(text, protocols) {
  if (text.length > kLongestAddress) return null;
  try {
    const url = new URL(text);
    return protocols.includes(url.protocol) && url.href.length <= kLongestAddress ? url.href : null;
  } catch {
    return null;
  }
}
const kTooLong = 'Die Adresse ist zu lang (höchstens ' + kLongestAddress + ' Zeichen).';
// Why an address typed in was refused: too long, else not of the kind asked for.
const refusal = (text, wrongKind) => (text.length > kLongestAddress ? kTooLong : wrongKind);
const brokerUrl = (text) => addressOf(text, ['ws:', 'wss:']);
const pageUrl = (text) => addressOf(text, ['http:', 'https:']);

function servedOverHttp() { return location.protocol === 'http:' || location.protocol === 'https:'; }

// The broker at the page's own origin, when a web server sent the page.
function originBroker() {
  if (!servedOverHttp()) return null;
  return (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/';
}

function fragment() { return new URLSearchParams(location.hash.replace(/^#/, '')); }

// Whether `url` serves this page: opened in a hidden frame, this page says
// so (the shell answers a probe at once, before the program starts).
function servesThisPage(url) {
  return new Promise((resolve) => {
    const frame = element('iframe', { src: url + '#ondrava-probe', hidden: '', title: 'Prüfung der Seite' });
    const done = (answer) => {
      clearTimeout(timer);
      window.removeEventListener('message', heard);
      frame.remove();
      resolve(answer);
    };
    const heard = (event) => {
      if (event.source === frame.contentWindow && event.data === 'ondrava-seite') done(true);
    };
    const timer = setTimeout(() => done(false), kProbeMs);
    window.addEventListener('message', heard);
    document.body.append(frame);
  });
}

// Where students find this page: this page where a server sent it; else the
// address kept in #seite=; else the broker's own web server where it really
// serves this page; else null (the box asks).
async function pageAddress(broker) {
  if (servedOverHttp()) return location.origin + location.pathname + location.search;
  const kept = pageUrl(fragment().get('seite') || '');
  if (kept) return kept;
  const url = new URL(broker);
  const candidate = (url.protocol === 'wss:' ? 'https://' : 'http://') + url.host + '/';
  return (await servesThisPage(candidate)) ? candidate : null;
}

function followerLink(page, room, broker) {
  return page.replace(/#.*$/, '') + '#folgen=' + room + '&broker=' + encodeURIComponent(broker);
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

// The hall's password for leading where the leader's link named it
// (hall_start.js took it out of the address at once); never shown.
const leaderPassword = window.ondravaHallPassword || null;
delete window.ondravaHallPassword;

function connect(url, account = {}) {
  return connectBroker(url, { keepalive: 10, connectTimeout: kConnectTimeoutMs, reconnectPeriod: kReconnectMs,
                              ...account });
}

// Connects to the first of `urls` that answers; null when none does. A
// connection that fails (a refused handshake, say) is given up at once.
async function firstAnswering(urls, account) {
  for (const url of urls) {
    const client = connect(url, account);
    const answered = await new Promise((resolve) => {
      const timer = setTimeout(() => resolve(false), kConnectTimeoutMs);
      client.once('connect', () => { clearTimeout(timer); resolve(true); });
      client.once('close', () => { clearTimeout(timer); resolve(false); });
    });
    if (answered) return { client, url };
    client.end(true);
  }
  return null;
}

// The QR code of a link, or a word why there is none.
function qrOf(link) {
  try {
    return qrSvg(link);
  } catch {
    return element('p', {}, 'Für einen QR-Code ist dieser Link zu lang: bitte den Link weitergeben.');
  }
}

const bar = document.getElementById('ondrava-hall');
const leadButton = document.getElementById('ondrava-hall-lead');
let current = null;

// ---- leading ----

class Leading {
  constructor(client, url) {
    this.client = client;
    this.url = url;
    this.rules = new HallLeader({
      program: window.OndravaProgram,
      send: (topic, payload) => client.publish(topic, payload, { qos: 0 }),
    });
    client.on('connect', () => {
      this.say('Verbunden mit ' + url);
      this.rules.connected();
    });
    client.on('message', (topic, payload) => this.rules.received(topic, payload));
    client.on('offline', () => this.say('Keine Verbindung zum Broker ' + url + ' – neuer Versuch …'));
    client.subscribe([hall.topics.pings(this.rules.room)]);
    this.ticker = setInterval(() => this.rules.tick(), kTickMs);
    this.counter = setInterval(() => this.count(), 1000);
    this.showBox();
    this.say('Verbunden mit ' + url);
    this.rules.connected();
  }

  status() {
    return { role: 'leader', sent: this.rules.said.text, connections: this.client.connections,
             clientId: this.client.clientId, ...this.rules.status() };
  }

  say(text) { this.line.textContent = text; }

  // Those that proved, with their last ping, the key agreed and the leader's clock.
  count() {
    const { following } = this.rules.status();
    this.followers.textContent = followingText(following);
  }

  showBox() {
    const room = this.rules.room;
    this.line = element('p', { class: 'ondrava-hall-line', 'aria-live': 'polite' });
    this.followers = element('p', { id: 'ondrava-hall-followers' }, followingText(0));
    this.linkPlace = element('div', { class: 'ondrava-hall-link' }, element('p', {}, 'Link wird ermittelt …'));
    this.box = element('div', { id: 'ondrava-hall-box', role: 'dialog', 'aria-labelledby': 'ondrava-hall-title' },
      element('h2', { id: 'ondrava-hall-title' }, 'Hörsaal ' + room),
      element('p', {}, 'Raum: ', element('strong', { id: 'ondrava-hall-room' }, room)),
      this.linkPlace, this.followers, this.line,
      element('p', { class: 'ondrava-hall-buttons' },
        button('Schließen', () => { this.box.hidden = true; leadButton.focus(); }),
        button('Leitung beenden', () => this.stop())));
    document.body.append(this.box);
    leadButton.textContent = 'Hörsaal ' + room;
    const kept = fragment().get('seite') || '';
    if (kept.length > kLongestAddress) this.askPage('Die Adresse der Seite im Link ist zu lang (höchstens ' + kLongestAddress + ' Zeichen).');
    else pageAddress(this.url).then((page) => (page ? this.showLink(page) : this.askPage()));
  }

  showLink(page) {
    const link = followerLink(page, this.rules.room, this.url);
    const anchor = element('a', { href: link, id: 'ondrava-hall-link', target: '_blank', rel: 'noopener' }, link);
    this.linkPlace.replaceChildren(element('p', {}, 'Link für die Studierenden:'), element('p', {}, anchor),
                                   element('div', { class: 'ondrava-hall-qr' }, qrOf(link)));
  }

  // From disk, where the broker's server does not serve this page: the
  // lecturer names where students find it, kept in this page's address.
  askPage(problem = '') {
    const input = element('input', { type: 'url', id: 'ondrava-hall-page', required: '', maxlength: kLongestAddress,
                                      placeholder: 'https://server.example/ondrava.html' });
    const error = element('p', { class: 'ondrava-hall-error', role: 'alert' }, problem);
    const form = element('form', {},
      element('label', { for: 'ondrava-hall-page' }, 'Adresse, unter der die Studierenden diese Seite finden'),
      input, error, element('p', { class: 'ondrava-hall-buttons' }, element('button', { type: 'submit' }, 'Übernehmen')));
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const page = pageUrl(input.value.trim());
      if (!page) {
        error.textContent = refusal(input.value.trim(), 'Bitte eine Adresse mit http:// oder https:// angeben.');
        return;
      }
      const kept = fragment();
      kept.set('seite', page);
      history.replaceState(null, '', '#' + kept.toString());
      this.showLink(page);
    });
    this.linkPlace.replaceChildren(form);
    input.focus();
  }

  toggleBox() {
    this.box.hidden = !this.box.hidden;
    if (!this.box.hidden) this.box.querySelector('button').focus();
  }

  stop() {
    clearInterval(this.ticker);
    clearInterval(this.counter);
    this.rules.stop();
    this.client.end(false);
    this.box.remove();
    leadButton.textContent = 'Hörsaal leiten';
    current = null;
    leadButton.focus();
  }
}

// Asks for the broker's address; null for Abbrechen.
function askBroker(problem) {
  return new Promise((resolve) => {
    const input = element('input', { type: 'url', id: 'ondrava-hall-broker', placeholder: 'wss://broker.example:8081/',
                                     required: '', autocomplete: 'url', maxlength: kLongestAddress });
    const error = element('p', { class: 'ondrava-hall-error', role: 'alert' }, problem || '');
    const form = element('form', {},
      element('h2', { id: 'ondrava-hall-ask-title' }, 'Hörsaal leiten'),
      element('label', { for: 'ondrava-hall-broker' }, 'Adresse des Brokers (ws:// oder wss://)'), input, error,
      element('p', { class: 'ondrava-hall-buttons' }, element('button', { type: 'submit' }, 'Verbinden'),
        button('Abbrechen', () => { box.remove(); resolve(null); })));
    const box = element('div', { id: 'ondrava-hall-ask', role: 'dialog', 'aria-labelledby': 'ondrava-hall-ask-title' },
      form);
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const url = brokerUrl(input.value.trim());
      if (!url) {
        error.textContent = refusal(input.value.trim(), 'Bitte eine Adresse mit ws:// oder wss:// angeben.');
        return;
      }
      box.remove();
      resolve(url);
    });
    document.body.append(box);
    input.focus();
  });
}

async function lead() {
  if (current instanceof Leading) return current.toggleBox();
  leadButton.disabled = true;
  try {
    await programReady;
    const named = fragment().get('broker') || '';
    const candidates = [originBroker(), brokerUrl(named)].filter(Boolean);
    const account = leaderPassword ? { username: kLeaderAccount, password: leaderPassword } : {};
    let found = candidates.length ? await firstAnswering(candidates, account) : null;
    let problem = candidates.length ? 'Kein Broker antwortet unter ' + candidates.join(', ') + '.' : '';
    if (named.length > kLongestAddress) problem = kTooLong;
    while (!found) {
      const url = await askBroker(problem);
      if (!url) return;
      found = await firstAnswering([url], account);
      problem = 'Kein Broker antwortet unter ' + url + '.';
    }
    current = new Leading(found.client, found.url);
  } finally {
    leadButton.disabled = false;
  }
}

function followingText(count) {
  return count === 1 ? '1 Gerät folgt mit abgeglichener Uhr' : count + ' Geräte folgen mit abgeglichener Uhr';
}

// ---- following ----

class Following {
  constructor(room, url) {
    this.text = element('span', {}, 'Verbinde mit Hörsaal ' + room + ' …');
    this.banner = element('div', { id: 'ondrava-hall-follow', role: 'status' }, this.text, ' ',
      button('Verlassen', () => this.leave()));
    bar.append(this.banner);
    this.room = room;
    programReady.then((program) => {
      if (this.left) return;
      program.controls(false);
      this.rules = new HallFollower({
        room, program,
        send: (topic, payload) => this.client.publish(topic, payload, { qos: 0 }),
        changed: (status) => { this.text.textContent = status.text; },
      });
      this.client = connect(url);
      this.client.on('connect', () => this.rules.connected());
      this.client.on('offline', () => this.rules.disconnected());
      this.client.on('close', () => this.rules.disconnected());
      this.client.on('message', (topic, payload) => this.rules.received(topic, payload));
      this.client.subscribe(this.rules.topics);
      this.ticker = setInterval(() => this.rules.tick(), kTickMs);
    });
  }

  status() {
    return { role: 'follower', connections: this.client ? this.client.connections : 0,
             ...(this.rules ? this.rules.status() : { room: this.room, phase: 'connecting' }) };
  }

  leave() {
    this.left = true;
    clearInterval(this.ticker);
    if (this.client) this.client.end(true);
    if (window.OndravaProgram) window.OndravaProgram.leave();
    this.banner.remove();
    leadButton.hidden = false;
    current = null;
    history.replaceState(null, '', location.pathname + location.search);
  }
}

// What the tests and a curious lecturer may read (nothing secret), and the
// way in for the bar's button.
window.OndravaHall = { status: () => (current ? current.status() : { role: null }), lead };

const asked = fragment();
if (asked.has('folgen')) {
  const room = asked.get('folgen');
  const named = asked.get('broker') || '';
  const url = brokerUrl(named) || (named ? null : originBroker());
  if (hall.isRoom(room) && url) {
    leadButton.hidden = true;
    current = new Following(room, url);
  } else {
    const why = named.length > kLongestAddress ? 'Dieser Link nennt einen Broker mit zu langer Adresse.'
      : 'Dieser Link nennt keinen gültigen Hörsaal.';
    bar.append(element('span', { role: 'alert' }, why));
  }
}

window.addEventListener('pagehide', () => { if (current instanceof Leading) current.stop(); });
