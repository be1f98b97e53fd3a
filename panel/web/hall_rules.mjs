// The rules of a lecture hall, for the page, the benchmark and the tests:
// what a leading page says and answers, and what a following page checks,
// asks, believes and shows. Anyone on the hall's network may publish on a
// room's topics, so the work and memory that messages can cost either side
// are bounded here, whatever arrives: the leader signs at most one batch of
// answers every kBatchMs, a follower checks at most a few signatures a
// second, and every table keyed by what a stranger sends has a size.
// Driven from outside: `received` for each message, `connected` and
// `disconnected` for the connection, `tick` every kTickMs; the time comes
// from `clock`. No DOM, no network, no timer of its own.
import * as hall from './hall_protocol.mjs';

export const kTickMs = 50;

// The leader says its state when it changes and again every kHeartbeatMs,
// and the same message once more kReassertMs after another's message took
// the room's retained place (an echo of its own takes nothing).
export const kHeartbeatMs = 3000;
const kReassertMs = 250;
// Answers to pings leave in batches, one signature a batch, at most one
// batch every kBatchMs: the leader signs at most 10 times a second however
// many ping it. When more pings arrive meanwhile than a batch holds, each
// has the same chance of a place.
export const kBatchMs = 100;
// Pings the leader answers per follower: a bucket of this many, refilled at this rate.
export const kPingBucket = 10;
export const kPingsPerSecond = 5;
// Followers the leader remembers, the one heard from longest ago forgotten first.
export const kMaxFollowers = 4096;
// A follower counts as following while it has pinged within this.
const kFollowingMs = 65000;

// A follower measures the leader's clock with bursts of pings, spaced about
// kPingSpacingMs, the first at a random moment within kBurstSpreadMs of
// joining (so that a hall joining together does not queue at the leader);
// again every kResyncMs or a little later, from the samples of the last
// kSampleAgeMs. A burst
// that nobody answered is tried again after 1, 2, 4 … up to 30 s; one whose
// best round trip is poor beside the best this follower ever measured, after
// kRetryMs, up to kQuickRetries times.
export const kPingsPerBurst = 8;
export const kPingSpacingMs = 125;
export const kBurstSpreadMs = 2000;
export const kResyncMs = 30000;
export const kSampleAgeMs = 60000;
export const kRetryMs = 1000;
export const kQuickRetries = 5;
const kFirstRetryMs = 1000;
const kLongestRetryMs = 30000;
// Silence while connected this long: the hall has ended. Silence of two
// heartbeats is asked about first (a leader whose page is hidden may say
// its state seldom, but it answers pings).
export const kLeaderGoneMs = 30000;
// A state older than this by the leader's clock is not taken (a replay).
export const kStateAgeMs = 30000;
// Signatures a follower checks: a bucket of this many for states and of
// that many for answers, refilled at these rates; meanwhile one of the
// messages that came waits, each with the same chance. A forger's flood
// costs these checks, not the page's frames. A state whose signature
// failed makes the follower ask the leader (at most every
// kSuspiciousBurstMs): the answers name the leader's last state by number
// and hash, which then passes without a check of its own, the leader
// saying it again after each forgery that took its place.
export const kStateChecks = { bucket: 4, perSecond: 2 };
export const kPongChecks = { bucket: 8, perSecond: 4 };
export const kSuspiciousBurstMs = 5000;

export const systemClock = {
  // Milliseconds for intervals, and the local time as an epoch in ms (what chooses frames);
  // elapsed: a fine clock for what the rules' own work takes.
  now: () => Date.now(),
  local: () => hall.localClock(),
  elapsed: () => performance.now(),
};

export class TokenBucket {
  constructor({ bucket, perSecond }, now) {
    this.size = bucket;
    this.perMs = perSecond / 1000;
    this.tokens = bucket;
    this.at = now;
  }

  take(now) {
    this.tokens = Math.min(this.size, this.tokens + (now - this.at) * this.perMs);
    this.at = now;
    if (this.tokens < 1) return false;
    this.tokens -= 1;
    return true;
  }
}

// A map of at most `limit` entries; the least recently set goes first.
class RecentMap {
  constructor(limit) {
    this.limit = limit;
    this.entries = new Map();
  }

  get size() { return this.entries.size; }
  get(key) { return this.entries.get(key); }
  values() { return this.entries.values(); }

  set(key, value) {
    this.entries.delete(key);
    this.entries.set(key, value);
    if (this.entries.size > this.limit) this.entries.delete(this.entries.keys().next().value);
  }
}

// One of the items offered since it was last taken, each with the same chance.
class OneOfMany {
  constructor() {
    this.item = null;
    this.offered = 0;
  }

  offer(item, random) {
    this.offered += 1;
    if (random() * this.offered < 1) this.item = item;
  }

  take() {
    const item = this.item;
    this.item = null;
    this.offered = 0;
    return item;
  }
}

// The pings waiting for the next batch: the newest of each follower, at
// most kBatchLeaves, each ping offered with the same chance of a place.
class PingBatch {
  constructor() { this.clear(); }

  get size() { return this.pings.length; }

  clear() {
    this.pings = [];
    this.places = new Map();
    this.offered = 0;
  }

  offer(ping, random) {
    const place = this.places.get(ping.id);
    if (place !== undefined) {
      this.pings[place] = ping;
      return;
    }
    this.offered += 1;
    let at = this.pings.length;
    if (at >= hall.kBatchLeaves) {
      at = Math.floor(random() * this.offered);
      if (at >= hall.kBatchLeaves) return;
      this.places.delete(this.pings[at].id);
    }
    this.pings[at] = ping;
    this.places.set(ping.id, at);
  }

  take() {
    const pings = this.pings;
    this.clear();
    return pings;
  }
}

function sameBytes(payload, bytes) {
  if (!bytes || payload.length !== bytes.length) return false;
  const view = typeof payload === 'string' ? new TextEncoder().encode(payload) : payload;
  for (let i = 0; i < bytes.length; i++) if (view[i] !== bytes[i]) return false;
  return true;
}

// ---- leading ----

// `program`: state() gives the panel's state; `send(topic, payload, retain)`.
export class HallLeader {
  constructor({ key = hall.makeLeaderKey(), program, send, clock = systemClock, random = Math.random }) {
    this.key = key;
    this.program = program;
    this.send = send;
    // A clock given may leave out what the system's has.
    this.clock = { ...systemClock, ...clock };
    this.random = random;
    this.seq = 0;
    this.said = { text: null, payload: null, bytes: null, at: -Infinity, seq: 0, hash: '' };
    this.reassertAt = null;
    this.followers = new RecentMap(kMaxFollowers);
    this.batch = new PingBatch();
    this.answeredAt = -Infinity;
    this.signingMs = 0;
  }

  get room() { return this.key.room; }

  // After every (re)connect: the state at once, for those who came meanwhile.
  connected() { this.say(this.program.state()); }

  tick() {
    const now = this.clock.now();
    const state = this.program.state();
    if (JSON.stringify(state) !== this.said.text || now - this.said.at >= kHeartbeatMs) {
      this.say(state);
    } else if (this.reassertAt !== null && now >= this.reassertAt) {
      this.reassertAt = null;
      this.send(hall.topics.state(this.room), this.said.payload, true);
    }
    this.answerWhenDue(now);
  }

  received(topic, payload) {
    const received = this.clock.local();
    const now = this.clock.now();
    if (topic === hall.topics.state(this.room)) {
      if (this.reassertAt === null && !sameBytes(payload, this.said.bytes)) this.reassertAt = now + kReassertMs;
      return;
    }
    const id = hall.pingSender(this.room, topic);
    const ping = id && hall.pingOf(payload);
    if (!ping) return;
    const follower = this.followers.get(id) || { bucket: new TokenBucket({ bucket: kPingBucket, perSecond: kPingsPerSecond }, now) };
    follower.seen = now;
    follower.estimated = ping.estimated;
    this.followers.set(id, follower);
    if (!follower.bucket.take(now)) return;
    this.batch.offer({ id, nonce: ping.nonce, received }, this.random);
    // A page whose timers the browser holds back (hidden) answers as pings come.
    this.answerWhenDue(now);
  }

  // The signed end: followers play on, on their own clocks.
  stop() { this.say(this.program.state(), true); }

  status() {
    const now = this.clock.now();
    let following = 0, estimated = 0;
    for (const follower of this.followers.values()) {
      if (now - follower.seen >= kFollowingMs) continue;
      following += 1;
      if (follower.estimated) estimated += 1;
    }
    return { room: this.room, seq: this.seq, following, estimated, signatures: this.key.signatures,
             followersKnown: this.followers.size, waiting: this.batch.size };
  }

  say(state, ended = false) {
    this.seq += 1;
    const payload = hall.sealed(this.key, { seq: this.seq, t: this.clock.local(), ...state, ended });
    this.said = { text: JSON.stringify(state), payload, bytes: new TextEncoder().encode(payload),
                  at: this.clock.now(), seq: this.seq, hash: hall.stateHash(JSON.parse(payload).b) };
    this.reassertAt = null;
    this.send(hall.topics.state(this.room), payload, true);
  }

  answerWhenDue(now) {
    if (!this.batch.size || now - this.answeredAt < kBatchMs) return;
    this.answeredAt = now;
    const pings = this.batch.take();
    // The answers leave once signed: their time is the clock then, as near as the last signing tells.
    const started = this.clock.elapsed();
    const answers = hall.answerBatch(this.key, pings, this.clock.local() + this.signingMs, this.said);
    this.signingMs = 0.75 * this.signingMs + 0.25 * (this.clock.elapsed() - started);
    for (const [topic, payload] of answers) this.send(topic, payload, false);
  }
}

// ---- following ----

// The offset of the leader's clock: from the answer with the least delay
// among the last kSampleAgeMs's (NTP's estimate, with the leader's receive
// and send times, so that the time an answer waits for its batch cancels).
export class ClockEstimate {
  constructor() {
    this.pending = new Map();
    this.samples = [];
    this.bestEver = Infinity;
  }

  sent(nonce, at) { this.pending.set(nonce, at); }

  // An answer verified: its sample, or null when it answered no outstanding ping.
  answered({ nonce, received, sent, at }) {
    const asked = this.pending.get(nonce);
    if (asked === undefined) return null;
    this.pending.delete(nonce);
    const delay = Math.max(0, at - asked - (sent - received));
    const sample = { delay, offset: (received - asked + (sent - at)) / 2, at };
    this.samples.push(sample);
    if (this.samples.length > 4 * kPingsPerBurst) this.samples.shift();
    this.bestEver = Math.min(this.bestEver, delay);
    return sample;
  }

  best(now) {
    let best = null;
    for (const sample of this.samples) {
      if (now - sample.at < kSampleAgeMs && (!best || sample.delay < best.delay)) best = sample;
    }
    return best;
  }

  // Whether the best sample now is poor beside the best ever measured.
  poor(now) {
    const best = this.best(now);
    return !best || best.delay > 2 * this.bestEver + 10;
  }
}

const kTexts = {
  connecting: (room) => 'Verbinde mit Hörsaal ' + room + ' …',
  offline: () => 'Keine Verbindung – neuer Versuch …',
  syncing: () => 'Uhr wird abgeglichen …',
  waiting: (room) => 'Warte auf Hörsaal ' + room + ' …',
  refused: (room) => 'Hörsaal ' + room + ': Zustand nicht übernommen',
  following: (room) => 'Folgt Hörsaal ' + room,
  ended: () => 'Hörsaal beendet',
};

// `program`: follow(state) brings the panel to a state (false: refused),
// clock(offset) moves its clock (null: its own), state() gives its state;
// `send(topic, payload)`; `changed()` is told when the phase changes.
export class HallFollower {
  constructor({ room, program, send, clock = systemClock, random = Math.random, changed = () => {} }) {
    this.room = room;
    this.program = program;
    this.send = send;
    this.clock = clock;
    this.random = random;
    this.changed = changed;
    this.id = hall.randomFollowerId();
    this.trusted = {};
    this.estimate = new ClockEstimate();
    const now = clock.now();
    this.stateChecks = new TokenBucket(kStateChecks, now);
    this.pongChecks = new TokenBucket(kPongChecks, now);
    this.waitingState = new OneOfMany();
    this.waitingPong = new OneOfMany();
    this.connectedAt = null;
    this.wasConnected = false;
    this.heardAt = null;
    this.askedFor = undefined;
    this.reappliedAt = -Infinity;
    this.named = null;
    this.forgedAt = null;
    this.burstAt = -Infinity;
    this.latest = null;
    this.lastSeq = 0;
    this.offset = null;
    this.refused = false;
    this.ended = false;
    this.burst = null;
    this.nextBurstAt = null;
    this.unanswered = 0;
    this.quickRetries = 0;
    this.counts = { applied: 0, syncs: 0, checked: 0, pings: 0, unanswered: 0, quick: 0, asked: 0 };
    this.phase = null;
    this.update();
  }

  get topics() { return [hall.topics.state(this.room), hall.topics.pong(this.room, this.id)]; }

  // An estimate outlives a connection (the clocks are the same): a burst is
  // due on connecting only where none is planned, or it is overdue.
  connected() {
    const now = this.clock.now();
    this.connectedAt = now;
    this.wasConnected = true;
    if (!this.ended && (this.nextBurstAt === null || this.nextBurstAt <= now)) {
      this.nextBurstAt = now + this.random() * kBurstSpreadMs;
    }
    this.update();
  }

  // A burst cut short is measured again after the next connect.
  disconnected() {
    this.connectedAt = null;
    if (this.burst) this.nextBurstAt = this.clock.now();
    this.burst = null;
    this.update();
  }

  received(topic, payload) {
    const at = this.clock.local();
    if (topic === hall.topics.state(this.room)) return this.stateArrived(payload);
    if (topic === hall.topics.pong(this.room, this.id)) return this.pongArrived(payload, at);
  }

  tick() {
    const now = this.clock.now();
    this.checkWaiting(now);
    if (this.connectedAt !== null && !this.ended) {
      this.measureWhenDue(now);
      this.watchLeader(now);
    }
    // A video window closed with a key comes back while the leader plays
    // (asked once a second: a state the program cannot reach is not forced).
    if (this.phase === 'following' && now - this.reappliedAt >= 1000 &&
        this.latest.mode !== hall.Mode.stopped && this.program.state().mode !== this.latest.mode) {
      this.reappliedAt = now;
      this.apply();
    }
  }

  status() {
    const best = this.estimate.best(this.clock.local());
    return { room: this.room, phase: this.phase, text: kTexts[this.phase](this.room), offset: this.offset,
             rtt: best ? best.delay : null, seq: this.lastSeq, ended: this.ended, ...this.counts,
             pending: this.estimate.pending.size, samples: this.estimate.samples.length };
  }

  // ---- the state ----

  stateArrived(payload) {
    const candidate = hall.stateCandidate(payload, this.room, this.trusted);
    if (!candidate || !this.fresh(candidate.body)) return;
    const named = this.named;
    if (named && candidate.body.seq === named.seq && hall.stateHash(candidate.outer.b) === named.hash) {
      return this.take(candidate.body);
    }
    if (this.stateChecks.take(this.clock.now())) this.checkState(candidate);
    else this.waitingState.offer(candidate, this.random);
  }

  // Newer than the last taken, and not old by the leader's clock, as far as it is known.
  fresh(body) {
    return body.seq > this.lastSeq && (this.offset === null || !this.old(body));
  }

  old(body) { return body.t < this.clock.local() + this.offset - kStateAgeMs; }

  checkState(candidate) {
    this.counts.checked += 1;
    if (hall.verified(candidate, this.trusted)) return this.take(candidate.body);
    this.forgedAt = this.clock.now();
  }

  take(body) {
    this.heardAt = this.clock.now();
    this.lastSeq = body.seq;
    if (body.ended) return this.end();
    if (this.ended) this.resume();
    this.latest = body;
    this.apply();
  }

  // The latest state, once the leader's clock is known and while the state is fresh.
  apply() {
    if (this.offset === null || !this.latest) return this.update();
    if (this.old(this.latest)) {
      this.latest = null;
      return this.update();
    }
    const { animation, frames, delay, mode, seed, frame } = this.latest;
    this.refused = !this.program.follow({ animation, frames, delay, mode, seed, frame });
    if (!this.refused) this.counts.applied += 1;
    this.update();
  }

  end() {
    this.ended = true;
    this.burst = null;
    this.nextBurstAt = null;
    this.program.clock(null);
    this.update();
  }

  resume() {
    this.ended = false;
    if (this.offset !== null) this.program.clock(this.offset);
    this.nextBurstAt = this.clock.now();
  }

  // ---- the clock ----

  pongArrived(payload, at) {
    const candidate = hall.pongCandidate(payload, this.room, this.trusted, (nonce) => this.estimate.pending.has(nonce));
    if (!candidate) return;
    candidate.at = at;
    if (this.pongChecks.take(this.clock.now())) this.checkPong(candidate);
    else this.waitingPong.offer(candidate, this.random);
  }

  checkPong(candidate) {
    if (!this.estimate.pending.has(candidate.nonce)) return;
    this.counts.checked += 1;
    if (!hall.verified(candidate, this.trusted)) return;
    this.heardAt = this.clock.now();
    if (this.burst) this.burst.answers += 1;
    if (candidate.said.seq > this.lastSeq) this.named = candidate.said;
    this.estimate.answered(candidate);
    const best = this.estimate.best(this.clock.local());
    if (best.offset === this.offset) return;
    const first = this.offset === null;
    this.offset = best.offset;
    if (!this.ended) this.program.clock(this.offset);
    if (first) this.apply();
  }

  checkWaiting(now) {
    if (this.waitingState.item && this.stateChecks.take(now)) {
      const candidate = this.waitingState.take();
      if (this.fresh(candidate.body)) this.checkState(candidate);
    }
    if (this.waitingPong.item && this.pongChecks.take(now)) this.checkPong(this.waitingPong.take());
  }

  measureWhenDue(now) {
    const asked = this.forgedAt !== null && now - this.burstAt >= kSuspiciousBurstMs;
    if (!this.burst && ((this.nextBurstAt !== null && now >= this.nextBurstAt) || asked)) {
      if (asked) this.counts.asked += 1;
      this.startBurst(now);
    }
    const burst = this.burst;
    if (!burst) return;
    while (burst.sent < kPingsPerBurst && now >= burst.sendAt[burst.sent]) {
      const nonce = hall.randomNonce();
      this.estimate.sent(nonce, this.clock.local());
      this.send(hall.topics.ping(this.room, this.id), hall.pingPayload(nonce, this.offset !== null));
      burst.sent += 1;
      this.counts.pings += 1;
    }
    if (burst.sent === kPingsPerBurst && now >= burst.doneAt) this.finishBurst(now);
  }

  startBurst(now) {
    this.estimate.pending.clear();
    const sendAt = [];
    let at = now;
    for (let k = 0; k < kPingsPerBurst; k++) {
      sendAt.push(at);
      at += kPingSpacingMs * (0.5 + this.random());
    }
    this.burst = { startedAt: now, sendAt, sent: 0, answers: 0, doneAt: at + 4 * kPingSpacingMs };
    this.nextBurstAt = null;
    this.forgedAt = null;
    this.burstAt = now;
  }

  finishBurst(now) {
    const { startedAt, answers } = this.burst;
    this.burst = null;
    if (answers === 0) {
      this.unanswered += 1;
      this.counts.unanswered += 1;
      const pause = Math.min(kLongestRetryMs, kFirstRetryMs * 2 ** (this.unanswered - 1));
      this.nextBurstAt = now + pause * (0.75 + 0.5 * this.random());
      return;
    }
    this.unanswered = 0;
    this.counts.syncs += 1;
    if (this.estimate.poor(this.clock.local()) && this.quickRetries < kQuickRetries) {
      this.quickRetries += 1;
      this.counts.quick += 1;
      this.nextBurstAt = now + kRetryMs;
    } else {
      // A little later each time, by chance: a hall that joined together
      // does not measure together ever after.
      this.quickRetries = 0;
      this.nextBurstAt = startedAt + kResyncMs * (1 + 0.2 * this.random());
    }
  }

  // A leader heard before and silent since is asked once, with a burst;
  // silence while connected then counts as the end.
  watchLeader(now) {
    if (this.lastSeq === 0) return;
    const silent = now - Math.max(this.heardAt ?? this.connectedAt, this.connectedAt);
    if (silent > kLeaderGoneMs) return this.end();
    if (silent > 2 * kHeartbeatMs && !this.burst && this.askedFor !== this.heardAt) {
      this.askedFor = this.heardAt;
      this.startBurst(now);
    }
  }

  update() {
    let phase;
    if (this.ended) phase = 'ended';
    else if (this.connectedAt === null) phase = this.wasConnected ? 'offline' : 'connecting';
    else if (this.offset === null) phase = 'syncing';
    else if (!this.latest) phase = 'waiting';
    else phase = this.refused ? 'refused' : 'following';
    if (phase === this.phase) return;
    this.phase = phase;
    this.changed(this.status());
  }
}
