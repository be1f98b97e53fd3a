// What the lecture hall's tests share: the broker (./scripts/hoersaal on
// loopback, serving the page under test, or a Mosquitto of the test's own),
// a delaying proxy and a certificate, pages at phone and laptop sizes, the
// hall's parties in node, and the frame on show found among the native
// frames, to tell that followers are in step.
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { createHash, createPublicKey, randomBytes } from 'node:crypto';
import { chmodSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import https from 'node:https';
import { connect as connectTcp, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import mqtt from 'mqtt';

import { connectPacket } from '../../panel/web/hall_mqtt.mjs';
import * as hall from '../../panel/web/hall_protocol.mjs';
import { HallFollower, HallLeader, kTickMs } from '../../panel/web/hall_rules.mjs';
import { bmpPixels, button, kZone, nativeFiles, pageFile, windows } from './support.mjs';
import { until } from './wait.mjs';
import { kPageWatch } from './watch.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

async function isFree(port) {
  const server = createServer();
  const free = await new Promise((resolve) => {
    server.once('error', () => resolve(false));
    server.listen(port, '127.0.0.1', () => resolve(true));
  });
  if (free) await new Promise((resolve) => server.close(resolve));
  return free;
}

// A free port below the system's range for outgoing connections, so that no
// client's connection takes it before the broker listens on it; with
// `count`, the first of that many free ports in a row.
export async function freePort(count = 1) {
  for (;;) {
    const port = 20000 + Math.floor(Math.random() * 12000);
    let free = true;
    for (let k = 0; k < count && free; k++) free = await isFree(port + k);
    if (free) return port;
  }
}

// The room a follower's link names.
export function roomOf(link) {
  return new URLSearchParams(new URL(link).hash.slice(1)).get('folgen');
}

// Publishes `each(client)` `perSecond` times a second, as many as the time
// since the start asks for every 10 ms, until the function it returns is
// called; its `sent()` says how many so far.
export function flood(client, perSecond, each) {
  const start = Date.now();
  let sent = 0;
  let stopped = false;
  const slice = () => {
    if (stopped) return;
    const due = Math.floor(((Date.now() - start) * perSecond) / 1000) + 1;
    for (; sent < due; sent++) each(client);
    setTimeout(slice, 10);
  };
  slice();
  const stop = () => { stopped = true; };
  stop.sent = () => sent;
  return stop;
}

// Says how far a test has come: a test that a deadline ends shows where.
export function step(what) {
  process.stderr.write(new Date().toISOString() + ' ' + what + '\n');
}

// Whether the hall at `url` serves the page (`ca`: the certificate an https one is trusted by).
export function servesPage(url, ca) {
  return new Promise((resolve) => {
    const request = (url.startsWith('https:') ? https : http).get(url, { ca }, (answer) => {
      let text = '';
      answer.on('data', (data) => { text += data; });
      answer.on('end', () => resolve(answer.statusCode === 200 && text.includes('ondrava-notice')));
    });
    request.on('error', () => resolve(false));
  });
}

function stopper(child, output) {
  const exited = new Promise((resolve) => child.on('exit', resolve));
  return {
    output,
    async stop() {
      if (child.exitCode === null) process.kill(-child.pid, 'SIGTERM');
      await exited;
    },
  };
}

function spawned(command, args) {
  const child = spawn(command, args, { detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (data) => { output += data; });
  child.stderr.on('data', (data) => { output += data; });
  return { child, output: () => output };
}

// The broker of ./scripts/hoersaal on 127.0.0.1:port, until stop(); with
// `tls` ({cert, key}: files), over https and wss; `passwordFile`, the
// hall's password kept there. `password` is the hall's for leading,
// `leaderUrl` the lecturer's link it printed.
export async function startBroker(port, { tls = null, passwordFile = null } = {}) {
  const args = ['--port', String(port), '--host', '127.0.0.1', '--page', pageFile];
  if (tls) args.push('--certfile', tls.cert, '--keyfile', tls.key);
  if (passwordFile) args.push('--password-file', passwordFile);
  const { child, output } = spawned(join(root, 'scripts', 'hoersaal'), args);
  const url = (tls ? 'https' : 'http') + '://127.0.0.1:' + port + '/';
  const ca = tls ? readFileSync(tls.cert) : undefined;
  await until(async () => {
    if (child.exitCode !== null) throw new Error('hoersaal ended: ' + output());
    return servesPage(url, ca);
  }, 'the broker serves the page on port ' + port);
  const leaderUrl = /^ {2}(\S+#leiten=\S+)$/m.exec(output())[1];
  return { ...stopper(child, output), leaderUrl, password: leaderUrl.split('#leiten=')[1] };
}

// Mosquitto with a configuration of the test's own, until stop(); ready
// once its listener on `port` takes a connection.
export async function startMosquitto(configuration, port) {
  const folder = mkdtempSync(join(tmpdir(), 'ondrava-broker-'));
  const file = join(folder, 'mosquitto.conf');
  writeFileSync(file, configuration);
  const { child, output } = spawned('mosquitto', ['-c', file]);
  const stopping = stopper(child, output);
  await until(async () => {
    if (child.exitCode !== null) throw new Error('mosquitto ended: ' + output());
    // A listener without a web folder answers no GET: a connection is enough.
    return new Promise((resolve) => {
      const socket = connectTcp(port, '127.0.0.1', () => { socket.destroy(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
  }, 'mosquitto listens on port ' + port).catch(async (error) => {
    await stopping.stop();
    throw error;
  });
  return { ...stopping, async stop() { await stopping.stop(); rmSync(folder, { recursive: true, force: true }); } };
}

// The hall's own configuration, filled in as ondrava-hoersaal fills it, for
// a broker of the test's: the page from `pageFolder`, its local socket and
// its password file (the hall's password `password`) beside `socket` (in a
// folder the broker's own user may read and write, when it gives up root),
// and `more` lines.
export function hallConfiguration({ port, pageFolder, socket, password = 'geheim', more = '' }) {
  const passwords = join(dirname(socket), 'passwords');
  const made = spawnSync('mosquitto_passwd', ['-c', passwords, 'leitung'], { input: password + '\n' + password + '\n' });
  if (made.status !== 0) throw new Error('mosquitto_passwd: ' + made.stderr);
  chmodSync(passwords, 0o644);
  return readFileSync(join(root, 'packaging', 'hoersaal', 'mosquitto.conf.in'), 'utf8')
    .replace('@PORT@', String(port)).replace('@HTTP_DIR@', pageFolder + '/')
    .replace('@SOCKET@', socket).replace('@ACL_FILE@', join(root, 'packaging', 'hoersaal', 'acl'))
    .replace('@PASSWORD_FILE@', passwords).replace('@MAX_CONNECTIONS@', '5000') + '\n' + more + '\n';
}

// An open broker, as a university's may be: anyone may publish anything
// on it (no access list), messages of any size pass and are kept where
// asked (Mosquitto's own defaults), on a WebSockets listener on `port`;
// with `pageFolder`, its web server serves that folder.
export function openConfiguration(port, socket, pageFolder = null) {
  return ['per_listener_settings false', 'allow_anonymous true', 'persistence false', 'log_dest stdout',
          'log_type error', 'listener ' + port, 'protocol websockets', ...(pageFolder ? ['http_dir ' + pageFolder] : []),
          'listener 0 ' + socket].join('\n') + '\n';
}

// A TCP proxy on a free port to 127.0.0.1:target that holds each chunk for
// a while, each direction in order: `up` and `down` ([least, most] ms),
// and now and then (`holdEvery` chunks) 300 ms more, as a hall's Wi-Fi may;
// with `bytesPerSecond`, each direction no faster, and what it has not sent
// yet no more than a socket's buffer (the sender waits, as on a slow link).
export async function delayingProxy(target, { up = [5, 30], down = [20, 120], holdEvery = 50,
                                              bytesPerSecond = Infinity } = {}) {
  const kBuffered = 65536;
  const port = await freePort();
  const sockets = new Set();
  // One queue and one timer a direction: timers of different lengths that
  // end at the same moment may run in either order.
  const pipe = (from, to, [least, most]) => {
    const queue = [];
    let timer = null;
    let closed = false;
    let buffered = 0;
    let last = 0;
    const drain = () => {
      timer = null;
      while (queue.length && queue[0].at <= Date.now()) {
        const { chunk } = queue.shift();
        buffered -= chunk.length;
        if (!to.destroyed) to.write(chunk);
      }
      if (buffered < kBuffered) from.resume();
      if (queue.length) timer = setTimeout(drain, queue[0].at - Date.now());
      else if (closed) to.destroy();
    };
    from.on('data', (chunk) => {
      const held = Math.random() * holdEvery < 1 ? 300 : 0;
      const sent = (chunk.length * 1000) / bytesPerSecond;
      last = Math.max(last, Date.now() + least + Math.random() * (most - least) + held) + sent;
      queue.push({ chunk, at: last });
      buffered += chunk.length;
      if (buffered >= kBuffered) from.pause();
      if (!timer) timer = setTimeout(drain, queue[0].at - Date.now());
    });
    from.on('close', () => {
      closed = true;
      if (!timer) drain();
    });
  };
  const server = createServer((client) => {
    const broker = connectTcp(target, '127.0.0.1');
    for (const socket of [client, broker]) {
      sockets.add(socket);
      socket.on('error', () => {});
      socket.on('close', () => sockets.delete(socket));
    }
    pipe(client, broker, up);
    pipe(broker, client, down);
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    port,
    async stop() {
      for (const socket of sockets) socket.destroy();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// The link of `leaderLink` for a follower that reaches the broker at `broker`.
export function linkThrough(leaderLink, broker) {
  const url = new URL(leaderLink);
  const fragment = new URLSearchParams(url.hash.slice(1));
  fragment.set('broker', broker);
  return url.origin + url.pathname + '#' + fragment.toString();
}

// One MQTT connection over WebSockets to 127.0.0.1:port, as bare as can be
// (a crowd of thousands costs this process little): its socket once the
// broker has accepted it, or null.
export function bareConnection(port) {
  return new Promise((resolve) => {
    const socket = connectTcp(port, '127.0.0.1');
    let bytes = Buffer.alloc(0);
    let upgraded = false;
    const refused = () => {
      socket.destroy();
      resolve(null);
    };
    socket.on('error', refused);
    socket.on('close', refused);
    socket.on('connect', () => socket.write(
      'GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n' +
      'Sec-WebSocket-Key: ' + randomBytes(16).toString('base64') + '\r\nSec-WebSocket-Protocol: mqtt\r\n\r\n'));
    socket.on('data', (data) => {
      bytes = Buffer.concat([bytes, data]);
      if (!upgraded) {
        const end = bytes.indexOf('\r\n\r\n');
        if (end < 0) return;
        if (!/^HTTP\/1\.1 101/.test(bytes.toString('latin1', 0, 12))) return refused();
        upgraded = true;
        bytes = bytes.subarray(end + 4);
        // A client's frame is masked: one binary frame of the CONNECT.
        const packet = connectPacket('ondrava-crowd-' + randomBytes(6).toString('hex'), 60);
        const mask = randomBytes(4);
        socket.write(Buffer.from([0x82, 0x80 | packet.length, ...mask, ...packet.map((b, k) => b ^ mask[k % 4])]));
      }
      // The CONNACK, in one binary frame: accepted where its code is 0.
      if (bytes.length < 6) return;
      if (bytes[0] === 0x82 && bytes[2] === 0x20 && bytes[5] === 0) resolve(socket);
      else refused();
    });
  });
}

// A certificate for 127.0.0.1 made for the test, and its key (openssl), and
// the SPKI hash that Chromium is told to trust.
export function makeCertificate() {
  const folder = mkdtempSync(join(tmpdir(), 'ondrava-tls-'));
  const cert = join(folder, 'cert.pem');
  const key = join(folder, 'key.pem');
  const made = spawnSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1',
                                     '-nodes', '-keyout', key, '-out', cert, '-days', '2', '-subj', '/CN=127.0.0.1',
                                     '-addext', 'subjectAltName=IP:127.0.0.1']);
  if (made.status !== 0) throw new Error('openssl: ' + made.stderr);
  const spki = createPublicKey(readFileSync(cert)).export({ type: 'spki', format: 'der' });
  return { cert, key, spki: createHash('sha256').update(spki).digest('base64'),
           remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// What a page's actions and waits may take: a hall of pages, each compiling
// the program and playing, shares a machine with the other tests.
const kPageTimeoutMs = 180000;

// A page in a context of its own: `shiftMs` moves its Date, `noSubtle` takes
// crypto.subtle away as a page served over plain http lacks it, and a
// timer of `neverTimeOutAfterMs` never ends.
export async function openHallPage(browser, url, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: 1000, height: 700 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    isMobile: !!options.isMobile,
    hasTouch: !!options.isMobile,
    timezoneId: kZone,
  });
  context.setDefaultTimeout(kPageTimeoutMs);
  // The true moment of the last picture presented (watch.mjs): the page
  // presents a frame when the clock chooses another, so the picture is that moment's.
  await context.addInitScript(kPageWatch);
  await context.addInitScript(({ shiftMs, noSubtle, neverTimeOutAfterMs }) => {
    if (shiftMs) {
      const realNow = Date.now.bind(Date);
      Date.now = () => realNow() + shiftMs;
    }
    if (noSubtle) Object.defineProperty(Crypto.prototype, 'subtle', { get: () => undefined });
    if (neverTimeOutAfterMs) {
      const realTimeout = window.setTimeout.bind(window);
      window.setTimeout = (run, ms, ...rest) => (ms === neverTimeOutAfterMs ? 0 : realTimeout(run, ms, ...rest));
    }
  }, { shiftMs: options.shiftMs || 0, noSubtle: !!options.noSubtle, neverTimeOutAfterMs: options.neverTimeOutAfterMs || 0 });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  await page.locator('.ondrava-window:not([hidden])').first().waitFor();
  return { context, page, errors, options };
}

// Pages opened a few at a time: twenty loading at once starve each other of
// the processor until their loads time out.
export async function openHallPages(browser, url, optionsList, atOnce = 4) {
  const opened = new Array(optionsList.length);
  let next = 0;
  const opener = async () => {
    while (next < optionsList.length) {
      const k = next++;
      opened[k] = await openHallPage(browser, url, optionsList[k]);
    }
  };
  await Promise.all(Array.from({ length: Math.min(atOnce, optionsList.length) }, opener));
  return opened;
}

// FNV-1a over the pixels as canvasPixels gives them: '1' black, '0' white.
export function fingerprint(bits) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < bits.length; i++) {
    hash ^= bits.charCodeAt(i);
    hash = Math.imul(hash, 0x01000193) >>> 0;
  }
  return hash;
}

// The frame on show, its size, the true time it was put there in the
// zone's local ms of the day (not the page's Date, which a test may move),
// and what the program and the hall say. However late the test reads it,
// the picture is judged by its own moment.
export async function frameOnShow(page) {
  return page.evaluate(async () => {
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
    const now = window.ondravaWatch.presentedAt ?? performance.timeOrigin + performance.now();
    const shown = window.ondravaCanvasBits();
    const local = now - new Date(now).getTimezoneOffset() * 60000;
    return { width: shown ? shown.width : 0, height: shown ? shown.height : 0, bits: shown ? shown.bits : null,
             msOfDay: ((local % 86400000) + 86400000) % 86400000,
             state: window.OndravaProgram.state(), hall: window.OndravaHall.status() };
  });
}

const kAnimationNames = ['', 'spirale', 'flicker', 'spirnoise', 'starnoise'];
const nativeCache = new Map();

// The native frames' fingerprints of a state at a size: fingerprint → index.
export function nativeFingerprints(state, width, height) {
  const key = [state.animation, state.frames, state.seed, width, height].join(' ');
  if (!nativeCache.has(key)) {
    const name = kAnimationNames[state.animation];
    const files = nativeFiles(name, width, height, state.frames, state.seed);
    const prints = new Map();
    for (let k = 0; k < state.frames; k++) {
      const bytes = files.get(name + String(k + 1).padStart(2, '0') + '.bmp');
      prints.set(fingerprint(bmpPixels(bytes).bits), k);
    }
    nativeCache.set(key, prints);
  }
  return nativeCache.get(key);
}

// ---- the hall's parties in node, doing what the pages do ----

export function connectClient(url, options = {}) {
  return mqtt.connect(url, { protocolVersion: 4, clean: true, keepalive: 10, reconnectPeriod: 1000,
                             connectTimeout: 4000, ...options });
}

// A leader of the test's own on the broker at `url`: its panel's `state`
// (change() sets another), its clock `aheadMs` ahead of this machine's;
// with the hall's `password` where the broker asks for it.
export function nodeLeader(url, state, { aheadMs = 0, password = null } = {}) {
  const program = { current: { ...state }, state() { return { ...this.current }; } };
  const client = connectClient(url, password ? { username: 'leitung', password } : {});
  const rules = new HallLeader({
    program, clock: { now: () => Date.now(), local: () => hall.localClock() + aheadMs },
    send: (topic, payload) => client.publish(topic, payload, { qos: 0 }),
  });
  client.on('connect', () => rules.connected());
  client.on('message', (topic, payload) => rules.received(topic, payload));
  client.subscribe([hall.topics.pings(rules.room)]);
  const ticker = setInterval(() => rules.tick(), kTickMs);
  return {
    rules, client, room: rules.room,
    change(next) { program.current = { ...program.current, ...next }; },
    end() { clearInterval(ticker); client.end(true); },
  };
}

// A follower of the test's own: the page's rules with a program that keeps
// what it is told.
export function nodeFollower(url, room, { shiftMs = 0 } = {}) {
  const program = {
    current: null, offset: null,
    state() { return this.current ? { ...this.current } : { mode: hall.Mode.stopped }; },
    follow(state) { this.current = { ...state }; return true; },
    clock(offset) { this.offset = offset; },
  };
  const client = connectClient(url);
  const rules = new HallFollower({
    room, program, clock: { now: () => Date.now(), local: () => hall.localClock() + shiftMs },
    send: (topic, payload) => client.publish(topic, payload, { qos: 0 }),
  });
  client.on('connect', () => rules.connected());
  client.on('offline', () => rules.disconnected());
  client.on('close', () => rules.disconnected());
  client.on('message', (topic, payload) => rules.received(topic, payload));
  client.subscribe(rules.topics);
  const ticker = setInterval(() => rules.tick(), kTickMs);
  return { rules, client, program, end() { clearInterval(ticker); client.end(true); } };
}

// ---- a stranger on an open broker ----

// The leader's keys, as the state it broadcasts names them ({ k, x }).
export function leaderKeys(client, room) {
  return new Promise((resolve) => {
    client.on('message', (topic, payload) => {
      if (topic !== hall.topics.state(room)) return;
      try {
        const { k, x } = JSON.parse(payload.toString());
        if (k && x) resolve({ k, x });
      } catch { /* a stranger's */ }
    });
    client.subscribe(hall.topics.state(room));
  });
}

// The forgeries of a stranger who knows the leader's `keys` and hears the
// followers' `pings` ({ t, payload }, the followers' own): by turns a state
// with ever newer numbers and the leader's time (now and then an end), and
// an answer to one of the last pings heard, its nonce copied; only the
// signature or the MAC is wrong. Each call publishes one.
export function forger(room, keys, pings) {
  let seq = 1_000_000;
  let k = 0;
  const state = { animation: 3, frames: 16, delay: 40, mode: 2, seed: 1, frame: -1 };
  return (client) => {
    k += 1;
    if (k % 2) {
      const body = JSON.stringify({ seq: seq++, t: hall.localClock(), ...state, ended: k % 101 === 1 });
      client.publish(hall.topics.state(room), JSON.stringify({ b: body, s: 'ab'.repeat(64), ...keys }));
      return;
    }
    if (!pings.length) return;
    const heard = pings[pings.length - 1 - (k % Math.min(pings.length, 32))];
    const { n: nonce } = JSON.parse(heard.payload.toString());
    client.publish(heard.t.replace('/ping/', '/pong/'), 'cd'.repeat(16) + keys.k + keys.x +
                   JSON.stringify({ n: nonce, r: hall.localClock(), s: hall.localClock(), q: seq++, z: state }));
  };
}

// ---- the pages in step ----

// The students' link of a page that leads at a click on "Hörsaal leiten".
export async function startLeading(page) {
  await button(page, 'Hörsaal leiten').click();
  return studentsLink(page);
}

export async function studentsLink(page) {
  const link = page.locator('#ondrava-hall-link');
  await link.waitFor();
  return link.getAttribute('href');
}

// The leading page of the hall of ./scripts/hoersaal (startBroker): opened
// with the lecturer's link it printed, which leads at once; and the
// students' link.
export async function openLeading(browser, broker, options = {}) {
  const opened = await openHallPage(browser, broker.leaderUrl, options);
  return { opened, link: await studentsLink(opened.page) };
}

function sameState(a, b) {
  return a.animation === b.animation && a.frames === b.frames && a.delay === b.delay &&
         a.mode === b.mode && (a.mode === hall.Mode.stopped || a.seed === b.seed) &&
         (a.mode !== hall.Mode.paused || a.frame === b.frame);
}

// Every follower shows the leader's state; where it plays or holds a frame,
// the native frame of that state at the follower's size, and at the leader's
// moment (±1 frame while it plays). A best round trip of at most `rtt` ms
// bounds the offset's error to half that (the page measures again while
// its best is poor, as on a busy machine); at 40 ms a frame, an error below
// 40 ms is at most one frame.
export async function assertInStep(leader, followers, what, { rtt = 40 } = {}) {
  step(what);
  const wanted = await until(() => leader.evaluate(() => {
    const state = JSON.stringify(OndravaProgram.state());
    return OndravaHall.status().sent === state ? JSON.parse(state) : null;
  }), what + ': the leader has said its state');
  await until(async () => {
    for (const { page } of followers) {
      const [state, status] = await page.evaluate(() => [OndravaProgram.state(), OndravaHall.status()]);
      if (!sameState(state, wanted) || status.offset === null || status.rtt > rtt) return false;
    }
    return true;
  }, what + ': every follower has the leader\'s state and clock', 180);
  for (const [k, { page }] of followers.entries()) {
    const video = windows(page).nth(1);
    if (wanted.mode === hall.Mode.stopped) {
      assert.equal(await video.isVisible(), false, what + ', follower ' + k + ': no video window');
      continue;
    }
    assert.equal(frameProblem(await frameOnShow(page), wanted, what + ', follower ' + k), null);
  }
}

// What is wrong with the frame on show, or null.
function frameProblem(shown, wanted, what) {
  const index = nativeFingerprints(wanted, shown.width, shown.height).get(fingerprint(shown.bits));
  if (index === undefined) return what + ': no native frame at ' + shown.width + ' × ' + shown.height;
  if (wanted.mode === hall.Mode.paused) {
    return index === wanted.frame ? null : what + ': frame ' + index + ', the leader held ' + wanted.frame;
  }
  const expected = Math.floor(shown.msOfDay / wanted.delay) % wanted.frames;
  const apart = Math.min((index - expected + wanted.frames) % wanted.frames,
                         (expected - index + wanted.frames) % wanted.frames);
  return apart <= 1 ? null : what + ': frame ' + index + ', the leader\'s ' + expected + ' (offset ' +
                             shown.hall.offset + ', round trip ' + shown.hall.rtt + ' ms)';
}
