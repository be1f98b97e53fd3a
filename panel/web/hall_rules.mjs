// The rules of a lecture hall, for the page, the benchmark and the tests:
// what a leading page says and answers, and what a following page checks,
// asks, believes and shows. Anyone on an open broker may publish on a
// room's topics, so the work and memory that messages can cost either side
// are bounded here, whatever arrives: a follower checks each answer by a
// MAC (a hash) and takes nothing else but a signed end, whose signatures it
// checks a few a second; the leader agrees a key with a new follower (its
// one costly step) within a share of its time, signs only its own states,
// and every table keyed by what a stranger sends has a size.
// Driven from outside: `received` for each message, `connected` and
// `disconnected` for the connection, `tick` every kTickMs; the time comes
// from `clock`. No DOM, no network, no timer of its own.
import * as hall from './hall_protocol.mjs';

export const kTickMs = 50;

// The leader says its state when it changes and again every kHeartbeatMs,
// signed; its number grows with each change, so that a follower asks for it.
export const kHeartbeatMs = 3000;
// Answers to pings leave in batches, at most one batch every kBatchMs, of
// at most kBatchAnswers: when more pings arrive meanwhile than a batch
// holds, each has the same chance of a place.
export const kBatchMs = 100;
export const kBatchAnswers = 128;
// Pings the leader answers per follower: a bucket of this many, refilled at this rate.
export const kPingBucket = 10;
export const kPingsPerSecond = 5;
// Followers the leader remembers, the one heard from longest ago forgotten
// first: those that proved their key apart from the others, so that a
// stranger's pings from ever new ids push out no follower in step.
export const kMaxFollowers = 4096;
export const kMaxUnproved = 4096;
// A follower counts as following while it has proved, within this, that it
// holds the key agreed with the leader and the leader's clock.
const kFollowingMs = 65000;
// Key agreements with new followers: at most this share of the leader's
// time (what each took, measured, against what the time since allows, at
// most a tick's share ahead), at most kAgreementsPerTick a tick, each
// pinging id waiting for one with the same chance.
export const kAgreementShare = 0.1;
export const kAgreementsPerTick = 8;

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
// A state message that claims a newer state makes a follower ask the
// leader: at once where it waits for no answer, else once kAskMs after the
// last ask, and again every kAskMs until an answer comes (a batch answers
// only so many of a hall that asks together). The answer says the state.
// Silence on the state's topic of two heartbeats is asked about too.
export const kAskMs = 500;
// Signatures of ends a follower checks: a bucket of this many, refilled at
// this rate; meanwhile one of those that came waits, each with the same chance.
export const kEndChecks = { bucket: 4, perSecond: 1 };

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

  delete(key) { this.entries.delete(key); }
}

// The followers a leader knows, by id: those that proved the key agreed
// with it, and the others, each table of its own size.
class FollowerTable {
  constructor() {
    this.proved = new RecentMap(kMaxFollowers);
    this.unproved = new RecentMap(kMaxUnproved);
  }

  get size() { return this.proved.size + this.unproved.size; }
  get(id) { return this.proved.get(id) ?? this.unproved.get(id); }
  * values() {
    yield* this.proved.values();
    yield* this.unproved.values();
  }

  set(id, follower) {
    if (follower.provedAt === -Infinity) return this.unproved.set(id, follower);
    this.unproved.delete(id);
    this.proved.set(id, follower);
  }
}

// Up to `capacity` of the items offered since they were last taken, each
// with the same chance of a place (reservoir sampling); items of the same
// key take one place, the newest.
class FairSample {
  constructor(capacity) {
    this.capacity = capacity;
    this.clear();
  }

  get size() { return this.items.length; }

  clear() {
    this.items = [];
    this.places = new Map();
    this.offered = 0;
  }

  offer(key, item, random) {
    const place = this.places.get(key);
    if (place !== undefined) {
      this.items[place] = item;
      return;
    }
    this.offered += 1;
    let at = this.items.length;
    if (at >= this.capacity) {
      at = Math.floor(random() * this.offered);
      if (at >= this.capacity) return;
      this.places.delete(this.items[at].key);
    }
    this.items[at] = { key, ...item };
    this.places.set(key, at);
  }

  take() {
    const items = this.items;
    this.clear();
    return items;
  }
}

// ---- leading ----

// `program`: state() gives the panel's state; `send(topic, payload)`.
export class HallLeader {
  constructor({ key = hall.makeLeaderKey(), program, send, clock = systemClock, random = Math.random }) {
    this.key = key;
    this.program = program;
    this.send = send;
    // A clock given may leave out what the system's has.
    this.clock = { ...systemClock, ...clock };
    this.random = random;
    this.seq = 0;
    this.said = { text: null, state: null, at: -Infinity, seq: 0 };
    this.followers = new FollowerTable();
    this.batch = new FairSample(kBatchAnswers);
    this.agreeing = new FairSample(kAgreementsPerTick);
    this.answeredAt = -Infinity;
    this.agreedAt = -Infinity;
    this.agreementMs = kAgreementShare * kTickMs;  // agreement time the leader may still spend
    this.sendingMs = 0;
    this.counts = { pings: 0, answers: 0 };
  }

  get room() { return this.key.room; }

  // After every (re)connect: the state at once, for those who came meanwhile.
  connected() { this.say(this.program.state()); }

  tick() {
    const now = this.clock.now();
    const state = this.program.state();
    if (JSON.stringify(state) !== this.said.text || now - this.said.at >= kHeartbeatMs) this.say(state);
    this.agreeWithNewFollowers(now);
    this.answerWhenDue(now);
  }

  // A ping: from an id first heard, its key is agreed at the next tick;
  // an id's key is its first (a follower makes its id and key together), and
  // pings of the id with another key are a stranger's.
  received(topic, payload) {
    const received = this.clock.local();
    const now = this.clock.now();
    const id = hall.pingSender(this.room, topic);
    const ping = id && hall.pingOf(payload);
    if (!ping) return;
    this.counts.pings += 1;
    let follower = this.followers.get(id);
    if (follower && follower.key !== ping.followerKey) return;
    if (!follower) {
      follower = { bucket: new TokenBucket({ bucket: kPingBucket, perSecond: kPingsPerSecond }, now),
                   key: ping.followerKey, agreed: null, provedAt: -Infinity };
    }
    follower.seen = now;
    this.followers.set(id, follower);
    if (follower.agreed) this.ponder(id, follower, ping, received, now);
    else this.agreeing.offer(id, { follower, ping, received }, this.random);
    // A page whose timers the browser holds back (hidden) agrees and answers as pings come.
    this.agreeWithNewFollowers(now);
    this.answerWhenDue(now);
  }

  // A ping from a follower whose key is agreed: counted where it proves the
  // key, answered within its budget.
  ponder(id, follower, ping, received, now) {
    if (!follower.bucket.take(now)) return;
    if (hall.provesKey(ping, follower.agreed)) {
      follower.provedAt = now;
      this.followers.set(id, follower);
    }
    this.batch.offer(id, { agreed: follower.agreed, nonce: ping.nonce, received }, this.random);
  }

  agreeWithNewFollowers(now) {
    if (!this.agreeing.size || now - this.agreedAt < kTickMs) return;
    this.agreementMs = Math.min(kAgreementShare * kTickMs,
                                this.agreementMs + kAgreementShare * (now - this.agreedAt));
    this.agreedAt = now;
    for (const { key: id, follower, ping, received } of this.agreeing.take()) {
      if (this.agreementMs <= 0) break;
      if (this.followers.get(id) !== follower) continue;  // forgotten since
      if (!follower.agreed) {
        const started = this.clock.elapsed();
        follower.agreed = this.key.agree(id, follower.key);
        this.agreementMs -= this.clock.elapsed() - started;
      }
      this.ponder(id, follower, ping, received, now);
    }
  }

  // The signed end: followers play on, on their own clocks.
  stop() { this.say(this.program.state(), true); }

  status() {
    const now = this.clock.now();
    let following = 0;
    for (const follower of this.followers.values()) {
      if (now - follower.seen < kFollowingMs && now - follower.provedAt < kFollowingMs) following += 1;
    }
    return { room: this.room, seq: this.seq, following, signatures: this.key.signatures,
             agreements: this.key.agreements, followersKnown: this.followers.size, waiting: this.batch.size,
             agreeing: this.agreeing.size, ...this.counts };
  }

  say(state, ended = false) {
    const text = JSON.stringify(state);
    if (text !== this.said.text || ended) this.seq += 1;
    const payload = hall.sealed(this.key, { seq: this.seq, t: this.clock.local(), ...state, ended });
    this.said = { text, state, at: this.clock.now(), seq: this.seq };
    this.send(hall.topics.state(this.room), payload);
  }

  answerWhenDue(now) {
    if (!this.batch.size || now - this.answeredAt < kBatchMs) return;
    this.answeredAt = now;
    const pings = this.batch.take();
    // The answers leave once made: their time is the clock then, as near as the last batch tells.
    const started = this.clock.elapsed();
    const sent = this.clock.local() + this.sendingMs;
    for (const { key: id, agreed, nonce, received } of pings) {
      this.send(hall.topics.pong(this.room, id), hall.answerPayload(this.key, agreed, { nonce, received }, sent, this.said));
    }
    this.counts.answers += pings.length;
    this.sendingMs = 0.75 * this.sendingMs + 0.25 * (this.clock.elapsed() - started);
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

  // The oldest forgotten beyond a few bursts' worth: asks go on while nobody answers.
  sent(nonce, at) {
    this.pending.set(nonce, at);
    if (this.pending.size > 4 * kPingsPerBurst) this.pending.delete(this.pending.keys().next().value);
  }

  // An answer checked: its sample, or null when it answered no outstanding ping.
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
  quiet: (room) => 'Keine Antwort von Hörsaal ' + room + ' – spielt weiter, fragt weiter …',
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
    this.stateTopic = hall.topics.state(room);
    this.answerTopic = hall.topics.pong(room, this.id);
    this.key = hall.makeFollowerKey();
    this.trusted = {};
    this.agreed = null;
    this.agreedWith = null;
    this.estimate = new ClockEstimate();
    const now = clock.now();
    this.endChecks = new TokenBucket(kEndChecks, now);
    this.waitingEnd = new FairSample(1);
    this.connectedAt = null;
    this.wasConnected = false;
    this.hintAt = null;
    this.askedAt = -Infinity;
    this.asking = null;
    this.wanted = false;
    this.probedFor = undefined;
    this.reappliedAt = -Infinity;
    this.latest = null;
    this.lastSeq = 0;
    this.offset = null;
    this.refused = false;
    this.ended = false;
    this.endSeq = 0;
    this.burst = null;
    this.nextBurstAt = null;
    this.unanswered = 0;
    this.quickRetries = 0;
    this.counts = { applied: 0, syncs: 0, checked: 0, answers: 0, refusedAnswers: 0, pings: 0, unanswered: 0,
                    quick: 0, asked: 0 };
    this.phase = null;
    this.update();
  }

  get topics() { return [this.stateTopic, this.answerTopic]; }

  // An estimate outlives a connection (the clocks are the same): a burst is
  // due on connecting only where none is planned, or it is overdue; without
  // the state, an ask at once.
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
    if (topic === this.stateTopic) return this.stateArrived(payload);
    if (topic === this.answerTopic) return this.answerArrived(payload, this.clock.local());
  }

  tick() {
    const now = this.clock.now();
    this.checkWaitingEnd(now);
    if (this.connectedAt !== null && !this.ended) {
      this.measureWhenDue(now);
      this.watchLeader(now);
    }
    if (this.wanted) this.ask();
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

  // A state message is a sign that the leader speaks and may have changed
  // its state: asked for, not taken. Only its end is taken, its signature
  // checked.
  stateArrived(payload) {
    const glance = hall.stateGlance(payload);
    if (!glance) return;
    this.hintAt = this.clock.now();
    if (glance.ended) return this.endArrived(glance.text);
    if (glance.seq > this.lastSeq || !this.latest) {
      this.wanted = true;
      this.ask();
    }
  }

  endArrived(text) {
    const candidate = hall.endCandidate(text, this.room, this.trusted);
    if (!candidate || candidate.body.seq <= this.endSeq) return;
    if (this.endChecks.take(this.clock.now())) this.checkEnd(candidate);
    else this.waitingEnd.offer(candidate.outer.s, { candidate }, this.random);
  }

  checkEnd(candidate) {
    this.counts.checked += 1;
    if (!hall.verified(candidate)) return;
    this.endSeq = candidate.body.seq;
    this.lastSeq = Math.max(this.lastSeq, candidate.body.seq);
    this.end();
  }

  checkWaitingEnd(now) {
    const waiting = this.waitingEnd.items[0];
    if (waiting && this.endChecks.take(now)) {
      this.waitingEnd.take();
      if (waiting.candidate.body.seq > this.endSeq) this.checkEnd(waiting.candidate);
    }
  }

  // One ping now, for the leader's state (and a sample of its clock).
  ask() {
    const now = this.clock.now();
    if (this.connectedAt === null || this.burst) return;
    if (this.estimate.pending.has(this.asking) && now - this.askedAt < kAskMs) return;
    this.askedAt = now;
    this.counts.asked += 1;
    this.asking = this.ping();
  }

  ping() {
    const nonce = hall.randomNonce();
    this.estimate.sent(nonce, this.clock.local());
    const proof = this.offset !== null ? this.agreed : null;
    this.send(hall.topics.ping(this.room, this.id), hall.pingPayload(nonce, this.key.publicKeyHex, proof));
    this.counts.pings += 1;
    return nonce;
  }

  take(seq, state) {
    this.lastSeq = seq;
    if (this.ended) this.resume();
    this.latest = state;
    this.apply();
  }

  // The latest state, once the leader's clock is known.
  apply() {
    if (this.offset === null || !this.latest) return this.update();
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

  // ---- the answers ----

  // The key agreed with the leader whose agreeing key that is (the room's, as checked).
  keyWith(agreeing) {
    if (this.agreedWith !== agreeing) {
      this.agreed = hall.followerAgreed(this.key, agreeing, this.room, this.id);
      this.agreedWith = agreeing;
    }
    return this.agreed;
  }

  answerArrived(payload, at) {
    const answer = hall.answerOf(payload, this.room, this.trusted, (signing, agreeing) => this.keyWith(agreeing));
    if (!answer || !this.estimate.pending.has(answer.nonce)) {
      this.counts.refusedAnswers += 1;
      return;
    }
    this.counts.answers += 1;
    this.wanted = false;
    this.unanswered = 0;
    if (this.burst) this.burst.answers += 1;
    this.estimate.answered({ ...answer, at });
    const best = this.estimate.best(this.clock.local());
    const first = this.offset === null;
    if (best.offset !== this.offset) {
      this.offset = best.offset;
      if (!this.ended) this.program.clock(this.offset);
    }
    const { seq, state } = answer.said;
    if (state && (seq > this.lastSeq || !this.latest)) return this.take(seq, state);
    if (first) this.apply();
    else this.update();
  }

  // ---- the clock ----

  measureWhenDue(now) {
    if (!this.burst && this.nextBurstAt !== null && now >= this.nextBurstAt) this.startBurst(now);
    const burst = this.burst;
    if (!burst) return;
    while (burst.sent < kPingsPerBurst && now >= burst.sendAt[burst.sent]) {
      this.ping();
      burst.sent += 1;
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
  }

  finishBurst(now) {
    const { startedAt, answers } = this.burst;
    this.burst = null;
    if (answers === 0) {
      this.unanswered += 1;
      this.counts.unanswered += 1;
      const pause = Math.min(kLongestRetryMs, kFirstRetryMs * 2 ** (this.unanswered - 1));
      this.nextBurstAt = now + pause * (0.75 + 0.5 * this.random());
      return this.update();
    }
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
    this.update();
  }

  // A leader that has said nothing on the state's topic for two heartbeats
  // is asked, with a burst: unanswered, the follower says so and plays on.
  watchLeader(now) {
    if (this.lastSeq === 0) return;
    const quietSince = Math.max(this.hintAt ?? this.connectedAt, this.connectedAt);
    if (now - quietSince > 2 * kHeartbeatMs && !this.burst && this.probedFor !== quietSince) {
      this.probedFor = quietSince;
      this.startBurst(now);
    }
  }

  update() {
    let phase;
    if (this.ended) phase = 'ended';
    else if (this.connectedAt === null) phase = this.wasConnected ? 'offline' : 'connecting';
    else if (this.offset === null) phase = this.unanswered > 0 && this.lastSeq > 0 ? 'quiet' : 'syncing';
    else if (!this.latest) phase = 'waiting';
    else if (this.unanswered > 0) phase = 'quiet';
    else phase = this.refused ? 'refused' : 'following';
    if (phase === this.phase) return;
    this.phase = phase;
    this.changed(this.status());
  }
}
