// The lecture hall's messages, for the page and for the node clients that
// test and measure it. A room is named after the leading page's two public
// keys: one to sign with (ECDSA P-256), one to agree keys with (X25519). On
// the room's topics:
// - the state (`state`): animation, frame count, delay, playing / paused /
//   stopped, the random generator's state, the frame held, a number that
//   grows with each change, and the leader's clock, signed. Followers take
//   it as a sign that the state changed and ask the leader for it; only the
//   end they take from it, its signature checked.
// - pings (`ping/<id>`): a follower's nonce, and its own X25519 key, made
//   for this following.
// - answers (`pong/<id>`): the leader's times for the clock and its state,
//   each with a MAC under the key that the leader and that follower alone
//   derive from their keys. Checking one costs a hash, however many
//   strangers forge: none of them crowds out the leader's.
// Reading a message checks what costs little (its size, its keys, its MAC)
// before anything is parsed. Nothing here touches the page, the network or
// a timer.
import { x25519 } from '@noble/curves/ed25519.js';
import { p256 } from '@noble/curves/nist.js';
import { hmac } from '@noble/hashes/hmac.js';
import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex, concatBytes, hexToBytes, randomBytes, utf8ToBytes } from '@noble/hashes/utils.js';

// The values the panel's state may take (hall_limits.json, the program's
// table too): each [least, greatest], and the values that stay below another.
import kLimits from './hall_limits.json' with { type: 'json' };

// A message longer than this is dropped unread; the broker refuses longer ones too.
export const kMaxMessageBytes = 1024;
const kMaxPingBytes = 200;

const kRoomAlphabet = 'abcdefghijklmnopqrstuvwxyz234567';
const kRoomLength = 12;
const kRoomPattern = new RegExp('^[' + kRoomAlphabet + ']{' + kRoomLength + '}$');
// Follower ids and ping nonces: 8 random bytes in hex.
const kTokenPattern = /^[0-9a-f]{16}$/;
const isToken = (text) => typeof text === 'string' && kTokenPattern.test(text);
const randomToken = () => bytesToHex(randomBytes(8));
const kSigningKeyPattern = /^0[23][0-9a-f]{64}$/;
const kAgreeingKeyPattern = /^[0-9a-f]{64}$/;
// A MAC: the first 16 bytes of HMAC-SHA-256, in hex.
const kMacHex = 32;
const kMacPattern = /^[0-9a-f]{32}$/;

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

// The first 60 bits of the SHA-256 of the leader's two keys (their hex), in
// base 32: a room nobody can take over without both keys' secrets.
export function roomOf(signingKeyHex, agreeingKeyHex) {
  const hash = sha256(utf8ToBytes(signingKeyHex + agreeingKeyHex));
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

// The key both sides of a following derive: from the one's secret and the
// other's public agreeing key, bound to the room and the follower's id.
function agreedKey(secret, otherPublicHex, room, id) {
  const shared = x25519.getSharedSecret(secret, hexToBytes(otherPublicHex));
  return hmac.create(sha256, sha256(concatBytes(utf8ToBytes('ondrava-hoersaal\n' + room + '\n' + id + '\n'), shared)));
}

// The MAC of `bytes` under an agreed key.
function macOf(key, bytes) { return bytesToHex(key.clone().update(bytes).digest().subarray(0, kMacHex / 2)); }

// Whether two MACs in hex are alike, in a time that tells nothing of where they differ.
function sameMac(a, b) {
  let differ = a.length ^ b.length;
  for (let i = 0; i < a.length && i < b.length; i++) differ |= a.charCodeAt(i) ^ b.charCodeAt(i);
  return differ === 0;
}

// A key pair made for one leading: its secrets stay in this object, which
// counts its signatures and its key agreements.
export function makeLeaderKey() {
  const signingSecret = p256.utils.randomSecretKey();
  const agreeingSecret = x25519.utils.randomSecretKey();
  const publicKeyHex = bytesToHex(p256.getPublicKey(signingSecret, true));
  const agreeingKeyHex = bytesToHex(x25519.getPublicKey(agreeingSecret));
  const key = {
    room: roomOf(publicKeyHex, agreeingKeyHex),
    publicKeyHex,
    agreeingKeyHex,
    signatures: 0,
    agreements: 0,
    sign: (body) => {
      key.signatures += 1;
      return bytesToHex(p256.sign(utf8ToBytes(body), signingSecret));
    },
    // The key agreed with the follower `id` whose agreeing key is `followerKeyHex`.
    agree: (id, followerKeyHex) => {
      key.agreements += 1;
      return agreedKey(agreeingSecret, followerKeyHex, key.room, id);
    },
  };
  return key;
}

// A follower's own key pair, made for one following.
export function makeFollowerKey() {
  const secret = x25519.utils.randomSecretKey();
  return { secret, publicKeyHex: bytesToHex(x25519.getPublicKey(secret)) };
}

// ---- the state ----

function isInt(value, [min, max]) {
  return Number.isInteger(value) && value >= min && value <= max;
}
const isTime = (value) => typeof value === 'number' && Number.isFinite(value);

const kProgramChecks = Object.fromEntries(
    Object.entries(kLimits.ranges).map(([name, range]) => [name, (v) => isInt(v, range)]));
const isBelowWhereDue = (state) =>
  Object.entries(kLimits.below).every(([lower, upper]) => state[lower] < state[upper]);
const kStateChecks = {
  seq: (v) => isInt(v, [1, Number.MAX_SAFE_INTEGER]),
  t: isTime,
  ...kProgramChecks,
  ended: (v) => typeof v === 'boolean',
};

function hasExactly(body, checks) {
  if (typeof body !== 'object' || body === null || Array.isArray(body)) return false;
  const keys = Object.keys(body);
  return keys.length === Object.keys(checks).length &&
         keys.every((key) => Object.hasOwn(checks, key) && checks[key](body[key]));
}

// The program's state as the panel has it: a frame held within the frames.
const isProgramState = (state) => hasExactly(state, kProgramChecks) && isBelowWhereDue(state);

// A message's text; bytes that are not UTF-8 throw. One decoder for all: a
// flood of messages should not make one each.
const utf8 = new TextDecoder('utf-8', { fatal: true });
function textOf(payload) {
  return typeof payload === 'string' ? payload : utf8.decode(payload);
}

function parsedText(text) {
  try {
    return JSON.parse(text);
  } catch {
    return null;
  }
}

// The text of a message no longer than `limit`, or null.
function shortText(payload, limit) {
  if (!payload || payload.length > limit) return null;
  try {
    return textOf(payload);
  } catch {
    return null;
  }
}

const kSignedChecks = {
  b: (v) => typeof v === 'string',
  s: (v) => typeof v === 'string' && /^[0-9a-f]{128}$/.test(v),
  k: (v) => typeof v === 'string' && kSigningKeyPattern.test(v),
  x: (v) => typeof v === 'string' && kAgreeingKeyPattern.test(v),
};

// Whether a message's keys are the room's: the keys known before, else ones
// whose code is the room's. `trusted` remembers them.
function keysFit(signing, agreeing, room, trusted) {
  if (signing === trusted.signing && agreeing === trusted.agreeing) return true;
  if (roomOf(signing, agreeing) !== room) return false;
  trusted.signing = signing;
  trusted.agreeing = agreeing;
  return true;
}

// A signed message: the body as its text, the signature and the keys.
export function sealed(key, body) {
  const text = JSON.stringify(body);
  return JSON.stringify({ b: text, s: key.sign(text), k: key.publicKeyHex, x: key.agreeingKeyHex });
}

// What a state message says at a glance, without parsing it: the number it
// claims and whether it claims the end; null for one too long or not text.
// A stranger can claim anything here: it only makes a follower ask.
export function stateGlance(payload) {
  const text = shortText(payload, kMaxMessageBytes);
  if (text === null) return null;
  const seq = /\\"seq\\":([0-9]{1,15})[,}]/.exec(text);
  return { seq: seq ? Number(seq[1]) : 0, ended: text.includes('\\"ended\\":true'), text };
}

// The signed end of the room's state `text`, or null: too long, not of the
// form, not the room's keys, not the end. `verified` checks its signature.
export function endCandidate(text, room, trusted = {}) {
  const outer = parsedText(text);
  if (!hasExactly(outer, kSignedChecks) || !keysFit(outer.k, outer.x, room, trusted)) return null;
  const body = parsedText(outer.b);
  if (!hasExactly(body, kStateChecks) || !isBelowWhereDue(body) || !body.ended) return null;
  return { outer, body };
}

// Whether a candidate's signature holds; the one costly step, taken for the end alone.
export function verified(candidate) {
  const { outer } = candidate;
  try {
    return p256.verify(hexToBytes(outer.s), utf8ToBytes(outer.b), hexToBytes(outer.k));
  } catch {
    return false;
  }
}

// ---- pings and their answers ----

// What a ping's proof is: the MAC of its nonce under the agreed key.
const proofOf = (agreed, nonce) => macOf(agreed, utf8ToBytes('im Takt\n' + nonce));

// A ping: its nonce, the follower's agreeing key, and, once it has the
// leader's clock, a proof that it holds the key they agreed (the MAC of the
// nonce), by which the leader counts it.
export function pingPayload(nonce, followerKeyHex, agreed = null) {
  const ping = { n: nonce, k: followerKeyHex };
  if (agreed) ping.p = proofOf(agreed, nonce);
  return JSON.stringify(ping);
}

// A ping: its nonce, the follower's key and its proof (null without); or null.
export function pingOf(payload) {
  const text = shortText(payload, kMaxPingBytes);
  const ping = text === null ? null : parsedText(text);
  const checks = { n: isToken, k: (v) => typeof v === 'string' && kAgreeingKeyPattern.test(v) };
  if (ping && Object.hasOwn(ping, 'p')) checks.p = (v) => typeof v === 'string' && kMacPattern.test(v);
  if (!hasExactly(ping, checks)) return null;
  return { nonce: ping.n, followerKey: ping.k, proof: ping.p ?? null };
}

// Whether a ping's proof is the MAC of its nonce under the agreed key.
export function provesKey(ping, agreed) {
  return ping.proof !== null && sameMac(ping.proof, proofOf(agreed, ping.nonce));
}

// The leader's answer to a ping, under the key agreed with its follower:
// the MAC, the leader's keys, and what it says: the ping's nonce, when it
// arrived (NTP's t2), when the answer leaves (t3), and the state with its
// number (`said`: { seq, state }).
export function answerPayload(key, agreed, { nonce, received }, sent, said) {
  const body = key.publicKeyHex + key.agreeingKeyHex +
               JSON.stringify({ n: nonce, r: received, s: sent, q: said.seq, z: said.state });
  return macOf(agreed, utf8ToBytes(body)) + body;
}

const kSigningHex = 66;
const kAgreeingHex = 64;
const kAnswerChecks = {
  n: isToken,
  r: isTime,
  s: isTime,
  q: (v) => isInt(v, [0, Number.MAX_SAFE_INTEGER]),
  z: (v) => v === null || isProgramState(v),
};

// An answer to one of this follower's pings, its MAC checked before it is
// parsed: its nonce, the leader's times (t2 and t3) and the state it says
// (`said`: { seq, state }); null for anything else. `keyOf(signing,
// agreeing)` gives the key agreed with the leader whose keys those are,
// asked only for the room's keys (which `trusted` then remembers).
export function answerOf(payload, room, trusted, keyOf) {
  const text = shortText(payload, kMaxMessageBytes);
  if (text === null || text.length < kMacHex + kSigningHex + kAgreeingHex) return null;
  const signing = text.slice(kMacHex, kMacHex + kSigningHex);
  const agreeing = text.slice(kMacHex + kSigningHex, kMacHex + kSigningHex + kAgreeingHex);
  if (!kSigningKeyPattern.test(signing) || !kAgreeingKeyPattern.test(agreeing) ||
      !keysFit(signing, agreeing, room, trusted)) return null;
  const body = text.slice(kMacHex);
  if (!sameMac(text.slice(0, kMacHex), macOf(keyOf(signing, agreeing), utf8ToBytes(body)))) return null;
  const said = parsedText(body.slice(kSigningHex + kAgreeingHex));
  if (!hasExactly(said, kAnswerChecks)) return null;
  return { nonce: said.n, received: said.r, sent: said.s, said: { seq: said.q, state: said.z } };
}

// The key a follower agreed with the leader whose agreeing key is `leaderKeyHex`.
export function followerAgreed(followerKey, leaderKeyHex, room, id) {
  return agreedKey(followerKey.secret, leaderKeyHex, room, id);
}

// The local time as an epoch in ms: the clock whose time of day chooses the frame.
export function localClock(now = Date.now()) {
  return now - new Date(now).getTimezoneOffset() * 60000;
}
