// The lecture hall's messages, for the page and for the node clients that
// measure it: a room named after the leading page's public key (ECDSA
// P-256), its state and its answers to clock pings signed by that key, and
// the offset to the leader's clock estimated from the ping with the least
// round trip. Nothing here touches the page or the network.
import { p256 } from '@noble/curves/nist.js';
import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex, hexToBytes, randomBytes, utf8ToBytes } from '@noble/hashes/utils.js';

// A message longer than this is dropped unread; the broker refuses longer packets too.
export const kMaxMessageBytes = 1024;
// Pings a follower sends to measure the offset, and how far apart.
export const kPingsPerBurst = 8;
export const kPingSpacingMs = 125;
// A fresh estimate this often, and after every reconnect; from the pings of
// the last minute. While the best round trip is longer than kGoodRoundTripMs
// another burst follows after kRetryMs, a few times.
export const kResyncMs = 30000;
export const kSampleAgeMs = 60000;
export const kGoodRoundTripMs = 20;
export const kRetryMs = 1000;
// A burst begins at a random moment within this, so that a hall of phones
// that (re)connect together do not queue their pings at the leader at once:
// a ping that waits there makes its round trip look one-sided.
export const kBurstSpreadMs = 2000;
export const kQuickRetries = 5;
// The leader says its state again this often; followers that hear nothing
// signed for kLeaderGoneMs say the hall has ended.
export const kHeartbeatMs = 3000;
export const kLeaderGoneMs = 10000;
// Pings the leader answers per follower: a bucket of this many, refilled at this rate.
export const kPingBucket = 10;
export const kPingsPerSecond = 5;

const kRoomAlphabet = 'abcdefghijklmnopqrstuvwxyz234567';
const kRoomLength = 12;
const kRoomPattern = new RegExp('^[' + kRoomAlphabet + ']{' + kRoomLength + '}$');
// Follower ids and ping nonces: 8 random bytes in hex.
const kTokenPattern = /^[0-9a-f]{16}$/;
const isToken = (text) => typeof text === 'string' && kTokenPattern.test(text);
const randomToken = () => bytesToHex(randomBytes(8));

export const Mode = { stopped: 0, paused: 1, playing: 2 };

export function isRoom(text) { return typeof text === 'string' && kRoomPattern.test(text); }
export const isFollowerId = isToken;

export const topics = {
  state: (room) => 'ondrava/' + room + '/state',
  ping: (room, id) => 'ondrava/' + room + '/ping/' + id,
  pings: (room) => 'ondrava/' + room + '/ping/+',
  pong: (room, id) => 'ondrava/' + room + '/pong/' + id,
};

// The first 60 bits of the key's SHA-256, in base 32: a room code nobody can
// take over without the key.
export function roomOf(publicKey) {
  const hash = sha256(publicKey);
  let bits = 0, value = 0, room = '';
  for (const byte of hash) {
    value = (value << 8) | byte;
    bits += 8;
    while (bits >= 5 && room.length < kRoomLength) {
      room += kRoomAlphabet[(value >>> (bits - 5)) & 31];
      bits -= 5;
    }
    value &= 0xff;
    if (room.length === kRoomLength) break;
  }
  return room;
}

// A key pair made for one leading: its secret stays in this object.
export function makeLeaderKey() {
  const secretKey = p256.utils.randomSecretKey();
  const publicKey = p256.getPublicKey(secretKey, true);
  return {
    room: roomOf(publicKey),
    publicKeyHex: bytesToHex(publicKey),
    sign: (body) => bytesToHex(p256.sign(utf8ToBytes(body), secretKey)),
  };
}

export const randomFollowerId = randomToken;
export const randomNonce = randomToken;

// A signed message: the body as its text, the signature and the key.
export function sealed(key, body) {
  const text = JSON.stringify(body);
  return JSON.stringify({ b: text, s: key.sign(text), k: key.publicKeyHex });
}

function isInt(value, min, max) {
  return Number.isInteger(value) && value >= min && value <= max;
}

const kStateChecks = {
  seq: (v) => isInt(v, 1, Number.MAX_SAFE_INTEGER),
  t: (v) => typeof v === 'number' && Number.isFinite(v),
  animation: (v) => isInt(v, 0, 4),
  frames: (v) => isInt(v, 1, 1000),
  delay: (v) => isInt(v, 1, 10000),
  mode: (v) => isInt(v, 0, 2),
  seed: (v) => isInt(v, 0, 4294967295),
  frame: (v) => isInt(v, -1, 999),
  ended: (v) => typeof v === 'boolean',
};
const kPongChecks = {
  nonce: isToken,
  t: (v) => typeof v === 'number' && Number.isFinite(v),
};

function hasExactly(body, checks) {
  if (typeof body !== 'object' || body === null || Array.isArray(body)) return false;
  const keys = Object.keys(body);
  return keys.length === Object.keys(checks).length &&
         keys.every((key) => Object.hasOwn(checks, key) && checks[key](body[key]));
}

// A message's text; bytes that are not UTF-8 throw.
function textOf(payload) {
  return typeof payload === 'string' ? payload : new TextDecoder('utf-8', { fatal: true }).decode(payload);
}

// The body of a message signed by the room's key, or null for anything else:
// too long, not JSON, not of the form, another key, a signature that fails.
// `kind` is 'state' or 'pong'. `trusted` remembers the verified key's text.
export function opened(payload, room, kind, trusted = {}) {
  if (!payload || payload.length > kMaxMessageBytes) return null;
  let outer, body;
  try {
    outer = JSON.parse(textOf(payload));
    if (!hasExactly(outer, { b: (v) => typeof v === 'string', s: (v) => /^[0-9a-f]{128}$/.test(v),
                             k: (v) => /^0[23][0-9a-f]{64}$/.test(v) })) return null;
    if (outer.k !== trusted.key) {
      if (roomOf(hexToBytes(outer.k)) !== room) return null;
    }
    if (!p256.verify(hexToBytes(outer.s), utf8ToBytes(outer.b), hexToBytes(outer.k))) return null;
    trusted.key = outer.k;
    body = JSON.parse(outer.b);
  } catch {
    return null;
  }
  return hasExactly(body, kind === 'state' ? kStateChecks : kPongChecks) ? body : null;
}

// A ping's payload, or null when it is not one.
export function pingNonce(payload) {
  if (!payload || payload.length > 64) return null;
  try {
    const ping = JSON.parse(textOf(payload));
    return hasExactly(ping, { nonce: kPongChecks.nonce }) ? ping.nonce : null;
  } catch {
    return null;
  }
}

// The local time as an epoch in ms: the clock whose time of day chooses the frame.
export function localClock(now = Date.now()) {
  return now - new Date(now).getTimezoneOffset() * 60000;
}

// One round trip: sent at t0 and answered at t3 (this clock), the leader's
// clock `t` at its answer.
function sample(t0, t, t3) {
  return { rtt: t3 - t0, offset: t - (t0 + t3) / 2, at: t3 };
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A follower's estimate of the leader's clock: the offset of the ping with
// the least round trip among the last minute's. An answer held up by a
// build or a busy network does not set the clock; while the best is longer
// than kGoodRoundTripMs, `measure` says to measure again soon, a few times.
export class ClockEstimate {
  constructor() {
    this.pending = new Map();
    this.samples = [];
    this.retries = 0;
  }

  // A burst of pings given to `send`, each a payload; `stopped` ends it early.
  // Returns the best sample (null for none) and whether to measure again after kRetryMs.
  async measure(send, stopped = () => false) {
    this.pending.clear();
    await pause(Math.random() * kBurstSpreadMs);
    for (let k = 0; k < kPingsPerBurst && !stopped(); k++) {
      const nonce = randomNonce();
      this.pending.set(nonce, localClock());
      send(JSON.stringify({ nonce }));
      await pause(kPingSpacingMs * (0.5 + Math.random()));
    }
    await pause(4 * kPingSpacingMs);
    const now = localClock();
    this.samples = this.samples.filter((s) => now - s.at < kSampleAgeMs);
    let best = null;
    for (const s of this.samples) if (!best || s.rtt < best.rtt) best = s;
    const again = !!best && best.rtt > kGoodRoundTripMs && this.retries < kQuickRetries;
    this.retries = again ? this.retries + 1 : 0;
    return { best, again };
  }

  // A verified answer that arrived at `at` (taken before verifying it, which
  // takes a while): whether it answered a ping of this burst.
  answered(pong, at) {
    const t0 = this.pending.get(pong.nonce);
    if (t0 === undefined) return false;
    this.pending.delete(pong.nonce);
    this.samples.push(sample(t0, pong.t, at));
    return true;
  }
}

// The leader's signed answer to a ping on `topic`, within the follower's
// budget: [topic, message], or null for none.
export function answerToPing(key, budget, topic, payload, clock = localClock) {
  const id = topic.slice(topics.ping(key.room, '').length);
  if (!isFollowerId(id)) return null;
  const nonce = pingNonce(payload);
  if (!nonce || !budget.take(id)) return null;
  const t = clock();
  return [topics.pong(key.room, id), sealed(key, { nonce, t })];
}

// The leader's limit of pings per follower.
export class PingBudget {
  constructor(now = () => Date.now()) { this.now = now; this.buckets = new Map(); }
  take(id) {
    const now = this.now();
    const bucket = this.buckets.get(id) || { tokens: kPingBucket, at: now };
    bucket.tokens = Math.min(kPingBucket, bucket.tokens + ((now - bucket.at) / 1000) * kPingsPerSecond);
    bucket.at = now;
    const granted = bucket.tokens >= 1;
    if (granted) bucket.tokens -= 1;
    this.buckets.set(id, bucket);
    if (this.buckets.size > 5000) this.forgetIdle(now);
    return granted;
  }
  forgetIdle(now) {
    for (const [id, bucket] of this.buckets) {
      if (now - bucket.at > 60000) this.buckets.delete(id);
    }
  }
}
