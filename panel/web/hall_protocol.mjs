// The lecture hall's messages, for the page and for the node clients that
// test and measure it: a room named after the leading page's public key
// (ECDSA P-256); the room's state, signed by that key; and the answers to
// clock pings, gathered into batches that are signed once each: a batch's
// answers are the leaves of a hash tree whose root is signed, and each
// follower gets its own leaf with the hashes that lead from it to the root.
// Reading a message checks everything that costs little (its size, form,
// key and values) before anything that costs much; checking a signature is
// a step of its own (`verified`), for the rules to budget. Nothing here
// touches the page, the network or a timer.
import { p256 } from '@noble/curves/nist.js';
import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex, concatBytes, hexToBytes, randomBytes, utf8ToBytes } from '@noble/hashes/utils.js';

import kLimits from './hall_limits.mjs';

export const limits = kLimits;

// A message longer than this is dropped unread; the broker refuses longer packets too.
export const kMaxMessageBytes = 1024;
const kMaxPingBytes = 64;
// Answers in one batch at most: a tree of depth 6, which keeps each
// follower's answer (its leaf and six hashes) well under kMaxMessageBytes.
export const kBatchLeaves = 64;
const kTreeDepth = Math.log2(kBatchLeaves);

const kRoomAlphabet = 'abcdefghijklmnopqrstuvwxyz234567';
const kRoomLength = 12;
const kRoomPattern = new RegExp('^[' + kRoomAlphabet + ']{' + kRoomLength + '}$');
// Follower ids and ping nonces: 8 random bytes in hex.
const kTokenPattern = /^[0-9a-f]{16}$/;
const isToken = (text) => typeof text === 'string' && kTokenPattern.test(text);
const randomToken = () => bytesToHex(randomBytes(8));
const isHash = (text) => typeof text === 'string' && /^[0-9a-f]{64}$/.test(text);

export const Mode = { stopped: 0, paused: 1, playing: 2 };

export function isRoom(text) { return typeof text === 'string' && kRoomPattern.test(text); }
export const isFollowerId = isToken;
export const randomFollowerId = randomToken;
export const randomNonce = randomToken;

export const topics = {
  state: (room) => 'ondrava/' + room + '/state',
  ping: (room, id) => 'ondrava/' + room + '/ping/' + id,
  pings: (room) => 'ondrava/' + room + '/ping/+',
  pong: (room, id) => 'ondrava/' + room + '/pong/' + id,
};

// The follower id of a ping's topic in the room, or null.
export function pingSender(room, topic) {
  const prefix = topics.ping(room, '');
  if (!topic.startsWith(prefix)) return null;
  const id = topic.slice(prefix.length);
  return isFollowerId(id) ? id : null;
}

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

// A key pair made for one leading: its secret stays in this object, which
// counts its signatures.
export function makeLeaderKey() {
  const secretKey = p256.utils.randomSecretKey();
  const publicKey = p256.getPublicKey(secretKey, true);
  const key = {
    room: roomOf(publicKey),
    publicKeyHex: bytesToHex(publicKey),
    signatures: 0,
    sign: (body) => {
      key.signatures += 1;
      return bytesToHex(p256.sign(utf8ToBytes(body), secretKey));
    },
  };
  return key;
}

// ---- the state ----

function isInt(value, [min, max]) {
  return Number.isInteger(value) && value >= min && value <= max;
}
const isTime = (value) => typeof value === 'number' && Number.isFinite(value);

const kStateChecks = {
  seq: (v) => isInt(v, [1, Number.MAX_SAFE_INTEGER]),
  t: isTime,
  animation: (v) => isInt(v, kLimits.animation),
  frames: (v) => isInt(v, kLimits.frames),
  delay: (v) => isInt(v, kLimits.delay),
  mode: (v) => isInt(v, kLimits.mode),
  seed: (v) => isInt(v, kLimits.seed),
  frame: (v) => isInt(v, kLimits.frame),
  ended: (v) => typeof v === 'boolean',
};

function hasExactly(body, checks) {
  if (typeof body !== 'object' || body === null || Array.isArray(body)) return false;
  const keys = Object.keys(body);
  return keys.length === Object.keys(checks).length &&
         keys.every((key) => Object.hasOwn(checks, key) && checks[key](body[key]));
}

// A message's text; bytes that are not UTF-8 throw. One decoder for all: a
// flood of messages should not make one each.
const utf8 = new TextDecoder('utf-8', { fatal: true });
function textOf(payload) {
  return typeof payload === 'string' ? payload : utf8.decode(payload);
}

// The JSON of a message no longer than `limit`, or null.
function parsed(payload, limit) {
  if (!payload || payload.length > limit) return null;
  try {
    return JSON.parse(textOf(payload));
  } catch {
    return null;
  }
}

function parsedText(text) {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

const kSignedChecks = {
  b: (v) => typeof v === 'string',
  s: (v) => typeof v === 'string' && /^[0-9a-f]{128}$/.test(v),
  k: (v) => typeof v === 'string' && /^0[23][0-9a-f]{64}$/.test(v),
};

// Whether a message's key is the room's: the key verified before, else one
// whose code is the room's. `trusted` remembers the key once a signature
// by it held.
function keyFits(k, room, trusted) {
  return k === trusted.key || roomOf(hexToBytes(k)) === room;
}

// The body of the room's state `payload`, unverified: null for anything
// too long, not JSON, not of the form, with values out of range or
// another room's key. `verified` checks its signature.
export function stateCandidate(payload, room, trusted = {}) {
  const outer = parsed(payload, kMaxMessageBytes);
  if (!hasExactly(outer, kSignedChecks) || !keyFits(outer.k, room, trusted)) return null;
  const body = parsedText(outer.b);
  if (!hasExactly(body, kStateChecks) || body.frame >= body.frames) return null;
  return { outer, body };
}

// What a batch of answers says of the state: its number and the hash of its
// body's text, so that a follower knows the leader's state among forgeries
// without checking a signature of its own.
export function stateHash(text) { return bytesToHex(sha256(utf8ToBytes(text))).slice(0, 32); }

// A signed message: the body as its text, the signature and the key.
export function sealed(key, body) {
  const text = JSON.stringify(body);
  return JSON.stringify({ b: text, s: key.sign(text), k: key.publicKeyHex });
}

// Whether a candidate's signature holds; the one costly step. Its key is
// then the room's trusted key.
export function verified(candidate, trusted = {}) {
  const { outer } = candidate;
  let holds = false;
  try {
    holds = p256.verify(hexToBytes(outer.s), utf8ToBytes(outer.b), hexToBytes(outer.k));
  } catch {
    holds = false;
  }
  if (holds) trusted.key = outer.k;
  return holds;
}

// ---- pings and their answers ----

export function pingPayload(nonce, estimated) {
  return JSON.stringify({ nonce, e: estimated ? 1 : 0 });
}

// A ping: its nonce, and whether its sender has a clock estimate; or null.
export function pingOf(payload) {
  const ping = parsed(payload, kMaxPingBytes);
  if (!hasExactly(ping, { nonce: isToken, e: (v) => v === 0 || v === 1 })) return null;
  return { nonce: ping.nonce, estimated: ping.e === 1 };
}

// The hash tree: leaves and nodes hashed apart, a level of odd length
// filled with a hash no leaf or node can have.
const kLeafTag = Uint8Array.of(0);
const kNodeTag = Uint8Array.of(1);
const kFill = sha256(Uint8Array.of(2));
const leafHash = (text) => sha256(concatBytes(kLeafTag, utf8ToBytes(text)));
const nodeHash = (left, right) => sha256(concatBytes(kNodeTag, left, right));

// The root over the leaves' texts, and each leaf's path: the sibling
// hashes from the leaf up.
function hashTree(texts) {
  let level = texts.map(leafHash);
  let positions = texts.map((_, i) => i);
  const paths = texts.map(() => []);
  while (level.length > 1) {
    if (level.length % 2) level.push(kFill);
    positions.forEach((position, i) => paths[i].push(level[position ^ 1]));
    const next = [];
    for (let j = 0; j < level.length; j += 2) next.push(nodeHash(level[j], level[j + 1]));
    level = next;
    positions = positions.map((position) => position >> 1);
  }
  return { root: level[0], paths };
}

// The root that a leaf's text and path lead to, or null.
function rootOf(text, index, path) {
  let hash = leafHash(text);
  for (const sibling of path) {
    hash = index & 1 ? nodeHash(sibling, hash) : nodeHash(hash, sibling);
    index >>= 1;
  }
  return index === 0 ? bytesToHex(hash) : null;
}

// The leader's answers to `pings` ({id, nonce, received}, at most
// kBatchLeaves), under one signature: [topic, payload] for each. `sent` is
// the leader's clock as the answers leave (NTP's t3); `received` each
// ping's arrival (t2); `said` the state last said ({seq, hash}).
export function answerBatch(key, pings, sent, said) {
  const texts = pings.map(({ nonce, received }) => JSON.stringify({ nonce, t: received }));
  const { root, paths } = hashTree(texts);
  const body = JSON.stringify({ root: bytesToHex(root), t: sent, q: said.seq, h: said.hash });
  const s = key.sign(body);
  return pings.map(({ id }, i) => [topics.pong(key.room, id),
    JSON.stringify({ b: body, s, k: key.publicKeyHex, i, l: texts[i], p: paths[i].map(bytesToHex) })]);
}

const kPongChecks = {
  ...kSignedChecks,
  i: (v) => isInt(v, [0, kBatchLeaves - 1]),
  l: (v) => typeof v === 'string' && v.length <= 100,
  p: (v) => Array.isArray(v) && v.length <= kTreeDepth && v.every(isHash),
};

// An answer to one of this follower's pings, unverified: its nonce, the
// leader's times (t2 and t3), the state it said last, and what `verified` checks; null for
// anything else. `wanted(nonce)` says whether a nonce is outstanding, asked
// before the tree's hashes are computed.
export function pongCandidate(payload, room, trusted, wanted) {
  const outer = parsed(payload, kMaxMessageBytes);
  if (!hasExactly(outer, kPongChecks) || !keyFits(outer.k, room, trusted)) return null;
  const leaf = parsedText(outer.l);
  if (!hasExactly(leaf, { nonce: isToken, t: isTime }) || !wanted(leaf.nonce)) return null;
  const body = parsedText(outer.b);
  if (!hasExactly(body, { root: isHash, t: isTime, q: (v) => isInt(v, [0, Number.MAX_SAFE_INTEGER]),
                          h: (v) => typeof v === 'string' && /^[0-9a-f]{32}$/.test(v) })) return null;
  if (rootOf(outer.l, outer.i, outer.p.map((hash) => hexToBytes(hash))) !== body.root) return null;
  return { outer, nonce: leaf.nonce, received: leaf.t, sent: body.t, said: { seq: body.q, hash: body.h } };
}

// The local time as an epoch in ms: the clock whose time of day chooses the frame.
export function localClock(now = Date.now()) {
  return now - new Date(now).getTimezoneOffset() * 60000;
}
