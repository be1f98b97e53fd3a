// What the lecture hall's tests share: the broker (./scripts/hoersaal on
// loopback, serving the page under test), pages at phone and laptop sizes,
// and a fingerprint of the frame on show to find among the native frames.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import mqtt from 'mqtt';

import * as hall from '../../panel/web/hall_protocol.mjs';
import { HallFollower, HallLeader, kTickMs } from '../../panel/web/hall_rules.mjs';
import { bmpPixels, kZone, nativeFiles, pageFile } from './support.mjs';
import { until } from './wait.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// A free port below the system's range for outgoing connections, so that no
// client's connection takes it before the broker listens on it.
export async function freePort() {
  for (;;) {
    const port = 20000 + Math.floor(Math.random() * 12000);
    const server = createServer();
    const free = await new Promise((resolve) => {
      server.once('error', () => resolve(false));
      server.listen(port, '127.0.0.1', () => resolve(true));
    });
    if (free) {
      await new Promise((resolve) => server.close(resolve));
      return port;
    }
  }
}

// Says how far a test has come: a test that a deadline ends shows where.
export function step(what) {
  process.stderr.write(new Date().toISOString() + ' ' + what + '\n');
}

// The broker of ./scripts/hoersaal on 127.0.0.1:port, until stop().
export async function startBroker(port) {
  const child = spawn(join(root, 'scripts', 'hoersaal'), ['--port', String(port), '--host', '127.0.0.1',
                                                          '--page', pageFile],
                      { detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  child.stdout.on('data', (data) => { output += data; });
  child.stderr.on('data', (data) => { output += data; });
  const exited = new Promise((resolve) => child.on('exit', resolve));
  await until(async () => {
    if (child.exitCode !== null) throw new Error('hoersaal ended: ' + output);
    const answer = await fetch('http://127.0.0.1:' + port + '/').catch(() => null);
    return answer && answer.ok && (await answer.text()).includes('ondrava-notice');
  }, 'the broker serves the page on port ' + port);
  return {
    output: () => output,
    async stop() {
      if (child.exitCode === null) process.kill(-child.pid, 'SIGTERM');
      await exited;
    },
  };
}

// What a page's actions and waits may take: a hall of pages, each compiling
// the program and playing, shares a machine with the other tests.
const kPageTimeoutMs = 180000;

// A page in a context of its own: `shiftMs` moves its Date, `noSubtle` takes
// crypto.subtle away as a page served over plain http lacks it.
export async function openHallPage(browser, url, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: 1000, height: 700 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    isMobile: !!options.isMobile,
    hasTouch: !!options.isMobile,
    timezoneId: kZone,
  });
  context.setDefaultTimeout(kPageTimeoutMs);
  await context.addInitScript(({ shiftMs, noSubtle }) => {
    // The true moment of the last picture put on a canvas: the page puts a
    // frame when the clock chooses another, so the picture is that moment's.
    window.ondravaPainted = null;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      window.ondravaPainted = performance.timeOrigin + performance.now();
      return put.apply(this, args);
    };
    if (shiftMs) {
      const realNow = Date.now.bind(Date);
      Date.now = () => realNow() + shiftMs;
    }
    if (noSubtle) Object.defineProperty(Crypto.prototype, 'subtle', { get: () => undefined });
  }, { shiftMs: options.shiftMs || 0, noSubtle: !!options.noSubtle });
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
    const now = window.ondravaPainted ?? performance.timeOrigin + performance.now();
    const canvas = document.querySelector('.ondrava-window:not([hidden]) canvas');
    let bits = null;
    if (canvas && canvas.width) {
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const chars = new Array(canvas.width * canvas.height);
      for (let i = 0; i < chars.length; i++) chars[i] = data[i * 4] < 128 ? '1' : '0';
      bits = chars.join('');
    }
    const local = now - new Date(now).getTimezoneOffset() * 60000;
    return { width: canvas ? canvas.width : 0, height: canvas ? canvas.height : 0, bits,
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
// (change() sets another), its clock `aheadMs` ahead of this machine's.
export function nodeLeader(url, state, { aheadMs = 0 } = {}) {
  const program = { current: { ...state }, state() { return { ...this.current }; } };
  const client = connectClient(url);
  const rules = new HallLeader({
    program, clock: { now: () => Date.now(), local: () => hall.localClock() + aheadMs },
    send: (topic, payload, retain) => client.publish(topic, payload, { retain, qos: 0 }),
  });
  client.on('connect', () => rules.connected());
  client.on('message', (topic, payload) => rules.received(topic, payload));
  client.subscribe([hall.topics.pings(rules.room), hall.topics.state(rules.room)]);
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
