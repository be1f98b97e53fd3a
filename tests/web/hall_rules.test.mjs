// The lecture hall's rules under node, on a clock of the test's own: a
// leader and followers through a broker of the test's (topics with +, a
// delay each way), strangers' floods and forgeries counted by the work they
// cause (signatures checked, keys agreed, answers refused, table sizes).
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import * as hall from '../../panel/web/hall_protocol.mjs';
import * as rules from '../../panel/web/hall_rules.mjs';

// A random stream of the test's own, so that a run can be repeated.
function randomStream(seed) {
  let state = seed >>> 0;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 4294967296;
  };
}

// Time, a broker and the parties on it. Each message reaches a subscriber
// after `delay(from, to, topic)` ms; every party's tick runs every kTickMs.
class Hall {
  constructor({ delay = () => 2, seed = 1 } = {}) {
    this.now = 1_800_000_000_000;
    this.queue = [];
    this.parties = [];
    this.retained = new Map();
    this.delay = delay;
    this.random = randomStream(seed);
    this.nextTick = this.now;
  }

  // Signing takes no time on it: an answer's send time is exact.
  clock(shiftMs = 0) {
    return { now: () => this.now, local: () => this.now + 3600000 + shiftMs, elapsed: () => this.now };
  }

  join(party, topics) {
    party.topics = topics;
    party.online = true;
    this.parties.push(party);
    for (const [topic, payload] of this.retained) {
      if (topics.some((pattern) => matches(pattern, topic))) this.deliver('retained', party, topic, payload);
    }
    return party;
  }

  publish(from, topic, payload, retain = false) {
    if (from && !from.online) return;
    if (retain) this.retained.set(topic, payload);
    for (const party of this.parties) {
      if (party.online && party.topics.some((pattern) => matches(pattern, topic))) this.deliver(from, party, topic, payload);
    }
  }

  deliver(from, to, topic, payload) {
    this.queue.push({ at: this.now + this.delay(from, to, topic), to, topic, payload });
  }

  // Runs the hall until `ms` later; `each()` between steps, for a stranger's flood.
  run(ms, each = () => {}) {
    const end = this.now + ms;
    while (this.now < end) {
      this.queue.sort((a, b) => a.at - b.at);
      const next = Math.min(this.queue.length ? this.queue[0].at : Infinity, this.nextTick, end);
      this.now = next;
      while (this.queue.length && this.queue[0].at <= this.now) {
        const { to, topic, payload } = this.queue.shift();
        if (to.online) to.received(topic, payload);
      }
      if (this.now >= this.nextTick) {
        this.nextTick += rules.kTickMs;
        for (const party of this.parties) if (party.online) party.tick();
        each();
      }
    }
  }

  leader(program = fakeProgram()) {
    const party = { program };
    const leader = new rules.HallLeader({
      program, clock: this.clock(), random: this.random,
      send: (topic, payload) => this.publish(party, topic, payload),
    });
    party.rules = leader;
    party.received = (topic, payload) => leader.received(topic, payload);
    party.tick = () => leader.tick();
    this.join(party, [hall.topics.pings(leader.room), hall.topics.state(leader.room)]);
    leader.connected();
    return party;
  }

  follower(room, { shiftMs = 0, program = fakeProgram(), ...marks } = {}) {
    const party = { program, joinedAt: this.now, ...marks };
    const follower = new rules.HallFollower({
      room, program, clock: this.clock(shiftMs), random: this.random,
      send: (topic, payload) => this.publish(party, topic, payload),
    });
    party.rules = follower;
    party.received = (topic, payload) => follower.received(topic, payload);
    party.tick = () => follower.tick();
    this.join(party, follower.topics);
    follower.connected();
    return party;
  }

  // A stranger's ears on the broker: every message on the patterns, as it is published.
  spy(...patterns) {
    const heard = [];
    this.join({ online: true, received: (topic, payload) => heard.push({ topic, payload }), tick: () => {} },
              patterns);
    return heard;
  }

  setOnline(party, online) {
    party.online = online;
    if (online) {
      this.join(this.parties.splice(this.parties.indexOf(party), 1)[0], party.topics);
      party.rules.connected();
    } else {
      party.rules.disconnected?.();
    }
  }
}

function matches(pattern, topic) {
  const p = pattern.split('/'), t = topic.split('/');
  return p.length === t.length && p.every((part, i) => part === '+' || part === t[i]);
}

// The program as the rules see it: the state it was brought to, the clock offset it was given.
function fakeProgram(state = { animation: 2, frames: 16, delay: 40, mode: 2, seed: 7, frame: -1 }) {
  return {
    current: { ...state },
    offset: null,
    followed: [],
    refuse: false,
    state() { return { ...this.current }; },
    follow(next) {
      if (this.refuse) return false;
      this.followed.push(next);
      this.current = { ...next };
      return true;
    },
    clock(offset) { this.offset = offset; },
  };
}

const kShift = 7250;

describe('hall rules', () => {
  test('followers take the leader\'s state and clock; each text in its time', () => {
    const room = new Hall({ delay: () => 5 });
    const leader = room.leader();
    const follower = room.follower(leader.rules.room, { shiftMs: -kShift });
    assert.equal(follower.rules.status().text, 'Uhr wird abgeglichen …');
    room.run(5000);
    const status = follower.rules.status();
    assert.equal(status.text, 'Folgt Hörsaal ' + leader.rules.room);
    assert.ok(Math.abs(status.offset - kShift) < 1, 'the offset: ' + status.offset);
    assert.deepEqual(follower.program.current, leader.program.current);

    leader.program.current = { ...leader.program.current, animation: 4, seed: 99 };
    room.run(300);
    assert.deepEqual(follower.program.current, leader.program.current, 'a change at once, asked for');

    follower.program.refuse = true;
    leader.program.current = { ...leader.program.current, frames: 20 };
    room.run(300);
    assert.equal(follower.rules.status().text, 'Hörsaal ' + leader.rules.room + ': Zustand nicht übernommen');
    follower.program.refuse = false;
    leader.program.current = { ...leader.program.current, frames: 21 };
    room.run(300);
    assert.equal(follower.rules.status().phase, 'following');
    assert.equal(follower.rules.status().checked, 0, 'no signature checked');
  });

  test('a late follower asks for the state; replayed states and answers change nothing', () => {
    const room = new Hall({ delay: () => 3, seed: 3 });
    const leader = room.leader();
    const early = room.follower(leader.rules.room);
    const heard = room.spy(hall.topics.state(leader.rules.room), hall.topics.pong(leader.rules.room, '+'));
    room.run(4000);
    const old = [...heard];
    leader.program.current = { ...leader.program.current, animation: 1 };
    room.run(4000);
    const late = room.follower(leader.rules.room);
    room.run(rules.kBurstSpreadMs + 2000);
    assert.equal(late.rules.status().phase, 'following');
    assert.equal(late.program.current.animation, 1);
    // Every message of the room heard before the change, again, to both.
    for (const { topic, payload } of old) {
      room.publish(null, topic.replace(early.rules.id, late.rules.id), payload);
      room.publish(null, topic, payload);
    }
    room.run(2000);
    for (const follower of [early, late]) {
      assert.deepEqual(follower.program.followed.map((state) => state.animation).slice(-1), [1]);
      assert.equal(follower.rules.status().phase, 'following');
    }
    assert.ok(late.rules.counts.refusedAnswers > 0, 'the replayed answers were refused');
  });

  test('the leader says its state every heartbeat, a new number only with a change, nothing retained', () => {
    const room = new Hall();
    const leader = room.leader();
    const said = room.spy(hall.topics.state(leader.rules.room));
    room.run(10 * rules.kHeartbeatMs + 10);
    assert.equal(said.length, 10, 'one state a heartbeat');
    assert.equal(leader.rules.seq, 1, 'the same state, the same number');
    leader.program.current = { ...leader.program.current, delay: 41 };
    room.run(100);
    assert.equal(leader.rules.seq, 2);
    assert.equal(room.retained.size, 0);
  });

  test('a change reaches a hall larger than a batch at once: who was not answered asks again, no more', () => {
    const room = new Hall({ delay: () => 3, seed: 9 });
    const leader = room.leader();
    const followers = Array.from({ length: 3 * rules.kBatchAnswers }, () => room.follower(leader.rules.room));
    room.run(rules.kBurstSpreadMs + 3000);
    assert.ok(followers.every((f) => f.rules.status().phase === 'following'));
    const asked = followers.map((f) => f.rules.counts.asked);
    leader.program.current = { ...leader.program.current, animation: 4 };
    const changed = room.now;
    room.run(1500);
    for (const [k, follower] of followers.entries()) {
      assert.equal(follower.program.current.animation, 4, 'follower ' + k + ' within 1.5 s');
      assert.ok(follower.rules.counts.asked - asked[k] <= 1 + 1500 / rules.kAskMs, 'follower ' + k + ' asked ' +
                (follower.rules.counts.asked - asked[k]) + ' times');
    }
    // Answered, nobody asks on.
    const settled = followers.map((f) => f.rules.counts.asked);
    room.run(2 * rules.kHeartbeatMs - (room.now - changed));
    assert.deepEqual(followers.map((f) => f.rules.counts.asked), settled);
  });

  test('a thousand pings a second from new ids: keys agreed within the budget, tables bounded, the hall answered', () => {
    const room = new Hall({ delay: () => 3, seed: 5 });
    const leader = room.leader();
    const followers = Array.from({ length: 10 }, (_, k) => room.follower(leader.rules.room, { shiftMs: k * 1000 }));
    room.run(5000);
    const stranger = hall.topics.pings(leader.rules.room).replace('+', '');
    const strangerKey = hall.makeFollowerKey().publicKeyHex;
    const seconds = 20;
    const agreedBefore = leader.rules.key.agreements;
    room.run(seconds * 1000, () => {
      for (let k = 0; k < 50; k++) {
        room.publish(null, stranger + hall.randomFollowerId(), hall.pingPayload(hall.randomNonce(), strangerKey));
      }
    });
    const status = leader.rules.status();
    const ticks = seconds * 1000 / rules.kTickMs;
    assert.ok(status.agreements - agreedBefore <= ticks * rules.kAgreementsPerTick,
              (status.agreements - agreedBefore) + ' keys agreed in ' + ticks + ' ticks');
    assert.equal(status.signatures, leader.rules.seq + Math.floor((room.now - 1_800_000_000_000) / rules.kHeartbeatMs),
                 'signatures for the states alone');
    assert.ok(status.followersKnown <= rules.kMaxFollowers + rules.kMaxUnproved, 'ids remembered: ' + status.followersKnown);
    assert.ok(status.waiting <= rules.kBatchAnswers);
    assert.equal(status.following, 10, 'the strangers are not counted');
    for (const [k, follower] of followers.entries()) {
      const answer = follower.rules.status();
      assert.equal(answer.phase, 'following', 'follower ' + k);
      assert.ok(Math.abs(answer.offset + k * 1000) < 5, 'follower ' + k + ': offset ' + answer.offset);
    }
  });

  test('key agreements take at most their share of the leader\'s time, however slow one is', () => {
    const room = new Hall({ seed: 11 });
    const leader = room.leader();
    // Each agreement takes 3 ms of the leader's own time (a slow machine's).
    let spent = 0;
    leader.rules.clock.elapsed = () => spent;
    const agree = leader.rules.key.agree;
    leader.rules.key.agree = (...args) => {
      spent += 3;
      return agree(...args);
    };
    const stranger = hall.topics.pings(leader.rules.room).replace('+', '');
    const strangerKey = hall.makeFollowerKey().publicKeyHex;
    const seconds = 10;
    room.run(seconds * 1000, () => {
      for (let k = 0; k < 50; k++) {
        room.publish(null, stranger + hall.randomFollowerId(), hall.pingPayload(hall.randomNonce(), strangerKey));
      }
    });
    const allowed = rules.kAgreementShare * (seconds * 1000 + rules.kTickMs) + 3;
    assert.ok(spent <= allowed, spent + ' ms agreeing in ' + seconds + ' s, at most ' + allowed);
    assert.ok(spent >= 0.8 * rules.kAgreementShare * seconds * 1000, 'and the share used: ' + spent + ' ms');
  });

  // What a stranger who hears every ping can do on an open broker: answers
  // with the leader's keys and the followers' outstanding nonces, only the
  // MAC wrong, and ever newer states with the leader's keys, only the
  // signature wrong; ends too.
  for (const perSecond of [300, 1000]) {
    test(perSecond + ' forged states and answers copying the nonces a second: no signature checked, the hall follows', () => {
      const room = new Hall({ seed: 9 });
      const leader = room.leader();
      const followers = [room.follower(leader.rules.room), room.follower(leader.rules.room, { shiftMs: 2000 })];
      const pings = room.spy(hall.topics.pings(leader.rules.room));
      room.run(4000);
      const genuine = JSON.parse(JSON.parse(hall.sealed(leader.rules.key, {
        seq: 1, t: 0, ...leader.program.current, ended: false })).b);
      let seq = 1000;
      const { publicKeyHex, agreeingKeyHex } = leader.rules.key;
      const forgedState = (ended) => JSON.stringify({
        b: JSON.stringify({ ...genuine, seq: seq++, animation: 3, t: room.now + 3600000, ended }),
        s: 'ab'.repeat(64), k: publicKeyHex, x: agreeingKeyHex });
      const forgedAnswer = (nonce) => 'cd'.repeat(16) + publicKeyHex + agreeingKeyHex +
        JSON.stringify({ n: nonce, r: room.now, s: room.now, q: seq++, z: { ...leader.program.current, animation: 3 } });
      const flood = () => {
        const each = perSecond / 2 / (1000 / rules.kTickMs);
        for (let k = 0; k < each; k++) {
          room.publish(null, hall.topics.state(leader.rules.room), forgedState(k % 50 === 0));
          const heard = pings[pings.length - 1 - (k % Math.min(pings.length, 16))];
          const nonce = JSON.parse(heard.payload).n;
          room.publish(null, heard.topic.replace('/ping/', '/pong/'), forgedAnswer(nonce));
        }
      };
      const before = followers.map((f) => ({ ...f.rules.counts }));
      const seconds = 30;
      room.run(5000, flood);
      leader.program.current = { ...leader.program.current, animation: 4 };
      let joined = null;
      let newcomer = null;
      room.run(10000, () => {
        flood();
        if (!newcomer && room.now >= 1_800_000_000_000 + 12000) newcomer = room.follower(leader.rules.room);
        if (newcomer && !joined && newcomer.rules.status().phase === 'following') joined = room.now;
      });
      room.run((seconds - 15) * 1000, flood);
      for (const [k, follower] of followers.entries()) {
        const status = follower.rules.status();
        assert.equal(status.phase, 'following', 'follower ' + k);
        assert.equal(follower.program.current.animation, 4, 'follower ' + k + ': the leader\'s change came through');
        const ends = seconds * rules.kEndChecks.perSecond + rules.kEndChecks.bucket;
        assert.ok(status.checked - before[k].checked <= ends, 'follower ' + k + ': ' + status.checked +
                  ' signatures checked (of ends), at most ' + ends);
        assert.ok(status.refusedAnswers - before[k].refusedAnswers > 100, 'follower ' + k + ': the forged answers came');
        assert.ok(follower.program.followed.every((state) => state.animation !== 3), 'nothing forged taken');
      }
      assert.ok(joined !== null && joined - newcomer.joinedAt <= 5000,
                'a newcomer follows within 5 s: ' + (joined && joined - newcomer.joinedAt) + ' ms');
    });
  }

  test('the leader counts the followers that hold the agreed key; a stranger\'s key for a known id changes nothing', () => {
    const room = new Hall({ seed: 4 });
    const leader = room.leader();
    const followers = [room.follower(leader.rules.room), room.follower(leader.rules.room)];
    const pings = room.spy(hall.topics.pings(leader.rules.room));
    room.run(6000);
    assert.equal(leader.rules.status().following, 2);
    // Pings of their ids with another key: no key agreed for them.
    const other = hall.makeFollowerKey().publicKeyHex;
    const agreed = leader.rules.key.agreements;
    for (const { topic, payload } of pings.slice(-20)) room.publish(null, topic, JSON.stringify({ ...JSON.parse(payload), k: other }));
    room.run(1000);
    assert.equal(leader.rules.key.agreements, agreed, 'no key agreed for a known id');
    // Copies of their pings and proofs, from other ids: not counted.
    for (const { topic, payload } of pings.slice(-20)) {
      room.publish(null, topic.replace(/[0-9a-f]{16}$/, hall.randomFollowerId()), payload);
    }
    room.run(rules.kResyncMs * 1.3);
    assert.equal(leader.rules.status().following, 2);
    for (const follower of followers) assert.equal(follower.rules.status().phase, 'following');
    // A newcomer each of whose pings a stranger sends again at once with another key.
    const newcomer = room.follower(leader.rules.room);
    const agreedBefore = leader.rules.key.agreements;
    let copied = 0;
    room.run(8000, () => {
      for (const { topic, payload } of pings.slice(copied)) {
        if (topic.endsWith(newcomer.rules.id)) room.publish(null, topic, JSON.stringify({ ...JSON.parse(payload), k: other }));
      }
      copied = pings.length;
    });
    assert.equal(newcomer.rules.status().phase, 'following', 'the first key of an id stays');
    assert.equal(leader.rules.key.agreements - agreedBefore, 1, 'one key agreed with the newcomer');
  });

  test('pings: again after 1, 2, 4 … s while nobody answers; once measured at most 8 in 30 s, even at 60 ms a round trip', () => {
    const room = new Hall({ delay: () => 30 });
    const lonely = room.follower('abcdefghijkl');
    const bursts = [];
    room.run(120000, () => {
      if (lonely.rules.counts.pings === bursts.length * rules.kPingsPerBurst + 1) bursts.push(room.now);
    });
    const gaps = bursts.slice(1).map((at, k) => at - bursts[k]);
    assert.ok(gaps.length >= 4 && gaps.length <= 9, 'bursts: ' + gaps);
    for (let k = 1; k < gaps.length; k++) assert.ok(gaps[k] >= gaps[k - 1] * 0.9 || gaps[k] > 20000, 'growing: ' + gaps);
    assert.ok(gaps.every((gap) => gap <= 30000 * 1.25 + 2000), 'at most 30 s apart: ' + gaps);
    assert.equal(lonely.rules.status().text, 'Uhr wird abgeglichen …');

    const leader = room.leader();
    const follower = room.follower(leader.rules.room);
    room.run(10000);
    assert.equal(follower.rules.status().phase, 'following');
    const pingsSent = follower.rules.counts.pings;
    room.run(120000);
    assert.ok(follower.rules.counts.pings - pingsSent <= 4 * 8, (follower.rules.counts.pings - pingsSent) + ' pings in 2 minutes');
  });

  test('a lost broker is no end, nor is silence; a signed end is, a forged one not; then only listening', () => {
    const room = new Hall();
    const leader = room.leader();
    const follower = room.follower(leader.rules.room);
    room.run(4000);
    room.setOnline(follower, false);
    room.run(60000);
    assert.equal(follower.rules.status().text, 'Keine Verbindung – neuer Versuch …');
    assert.notEqual(follower.program.offset, null, 'the leader\'s clock is kept');
    room.setOnline(follower, true);
    room.run(1000);
    assert.equal(follower.rules.status().phase, 'following');

    room.setOnline(leader, false);
    room.run(2 * rules.kHeartbeatMs + 4000);
    assert.equal(follower.rules.status().text, 'Keine Antwort von Hörsaal ' + leader.rules.room +
                 ' – spielt weiter, fragt weiter …');
    room.run(120000);
    assert.equal(follower.rules.status().phase, 'quiet', 'silence is no end');
    assert.notEqual(follower.program.offset, null, 'the leader\'s clock is kept');

    room.setOnline(leader, true);
    room.run(35000);
    assert.equal(follower.rules.status().phase, 'following', 'asked again, answered');
    const other = hall.makeLeaderKey();
    const end = (key) => hall.sealed(key, { seq: 99, t: 0, ...leader.program.current, ended: true });
    room.publish(null, hall.topics.state(leader.rules.room), end(other));
    room.publish(null, hall.topics.state(leader.rules.room),
                 JSON.stringify({ ...JSON.parse(end(other)), k: leader.rules.key.publicKeyHex,
                                  x: leader.rules.key.agreeingKeyHex }));
    room.run(100);
    assert.equal(follower.rules.status().phase, 'following', 'a forged end');
    leader.rules.stop();
    leader.online = false;
    room.run(100);
    assert.equal(follower.rules.status().text, 'Hörsaal beendet');
    assert.equal(follower.program.offset, null, 'its own clock');
    const pingsSent = follower.rules.counts.pings;
    room.run(120000);
    assert.equal(follower.rules.counts.pings, pingsSent, 'no ping after the end');
  });
});
