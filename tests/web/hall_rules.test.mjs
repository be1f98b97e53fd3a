// The lecture hall's rules under node, on a clock of the test's own: a
// leader and followers through a broker of the test's (retained states,
// topics with +, a delay each way), strangers' floods and forgeries counted
// by the work they cause (signatures made and checked, table sizes).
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
      send: (topic, payload, retain) => this.publish(party, topic, payload, retain),
    });
    party.rules = leader;
    party.received = (topic, payload) => leader.received(topic, payload);
    party.tick = () => leader.tick();
    this.join(party, [hall.topics.pings(leader.room), hall.topics.state(leader.room)]);
    leader.connected();
    return party;
  }

  follower(room, { shiftMs = 0, program = fakeProgram(), ...marks } = {}) {
    const party = { program, ...marks };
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
    room.run(200);
    assert.deepEqual(follower.program.current, leader.program.current, 'a change at once');

    follower.program.refuse = true;
    leader.program.current = { ...leader.program.current, frames: 20 };
    room.run(200);
    assert.equal(follower.rules.status().text, 'Hörsaal ' + leader.rules.room + ': Zustand nicht übernommen');
    follower.program.refuse = false;
    room.run(rules.kHeartbeatMs);
    assert.equal(follower.rules.status().phase, 'following');
  });

  test('a replayed or older state is not taken, also right after joining', () => {
    // The leader's states reach the late follower only after its clock is
    // measured; a stranger's replay of an old one comes at once.
    const room = new Hall({ delay: (from, to, topic) => (from && to.slowStates && topic.endsWith('/state') ? 10000 : 2) });
    const leader = room.leader();
    room.run(100);
    const topic = hall.topics.state(leader.rules.room);
    const old = room.retained.get(topic);
    room.run(rules.kStateAgeMs + 5000);
    leader.program.current = { ...leader.program.current, animation: 1 };
    room.run(100);
    const late = room.follower(leader.rules.room, { slowStates: true });
    room.publish(null, topic, old);
    room.run(rules.kBurstSpreadMs + 2000);
    assert.equal(late.rules.status().text, 'Warte auf Hörsaal ' + leader.rules.room + ' …');
    room.run(10000);
    assert.ok(late.program.followed.length > 0, 'the leader\'s state');
    room.publish(null, topic, old);
    room.run(100);
    assert.deepEqual(late.program.followed.map((state) => state.animation).filter((a) => a !== 1), [],
                     'never the old state');
  });

  test('the leader says its state every heartbeat, the same again after another\'s message, not after its own echo', () => {
    const room = new Hall();
    const leader = room.leader();
    const topic = hall.topics.state(leader.rules.room);
    room.run(10 * rules.kHeartbeatMs + 10);
    assert.equal(leader.rules.seq, 11, 'one state at connecting and one a heartbeat');
    const said = room.retained.get(topic);
    let sent = 0;
    const send = leader.rules.send;
    leader.rules.send = (...args) => { sent += 1; send(...args); };
    room.run(1000);
    assert.equal(sent, 0, 'its own echo says nothing');
    room.publish(null, topic, 'a stranger\'s garbage', true);
    room.run(400);
    assert.equal(room.retained.get(topic), said, 'its message again');
    assert.equal(sent, 1);
    assert.equal(leader.rules.seq, 11);
  });

  test('a thousand pings a second from new ids: a batch signed every 100 ms at most, the hall still answered', () => {
    const room = new Hall({ delay: () => 3, seed: 5 });
    const leader = room.leader();
    const followers = Array.from({ length: 10 }, (_, k) => room.follower(leader.rules.room, { shiftMs: k * 1000 }));
    const stranger = hall.topics.pings(leader.rules.room).replace('+', '');
    const seconds = 20;
    room.run(seconds * 1000, () => {
      for (let k = 0; k < 50; k++) {
        room.publish(null, stranger + hall.randomFollowerId(), hall.pingPayload(hall.randomNonce(), false));
      }
    });
    const status = leader.rules.status();
    const states = leader.rules.seq;
    assert.ok(status.signatures <= states + seconds * 10 + 1,
              status.signatures + ' signatures for ' + states + ' states');
    assert.ok(status.followersKnown <= rules.kMaxFollowers, 'ids remembered: ' + status.followersKnown);
    assert.ok(status.waiting <= hall.kBatchLeaves);
    for (const [k, follower] of followers.entries()) {
      const answer = follower.rules.status();
      assert.equal(answer.phase, 'following', 'follower ' + k);
      assert.ok(Math.abs(answer.offset + k * 1000) < 5, 'follower ' + k + ': offset ' + answer.offset);
    }
  });

  test('300 forged states a second: a few signatures checked, the follower follows on and the leader\'s changes come through', () => {
    const room = new Hall({ seed: 9 });
    const leader = room.leader();
    const follower = room.follower(leader.rules.room);
    room.run(4000);
    assert.equal(follower.rules.status().phase, 'following');
    const checked = follower.rules.status().checked;
    const genuine = JSON.parse(JSON.parse(room.retained.get(hall.topics.state(leader.rules.room))).b);
    let seq = genuine.seq + 1000;
    const forged = () => JSON.stringify({ b: JSON.stringify({ ...genuine, seq: seq++, animation: 3, t: room.now + 3600000 }),
                                          s: 'ab'.repeat(64), k: leader.rules.key.publicKeyHex });
    const seconds = 30;
    const flood = () => {
      for (let k = 0; k < 15; k++) room.publish(null, hall.topics.state(leader.rules.room), forged(), true);
    };
    room.run(5000, flood);
    // A change while the forgeries come: the leader's own message passes.
    leader.program.current = { ...leader.program.current, animation: 4 };
    room.run((seconds - 5) * 1000, flood);
    const status = follower.rules.status();
    const bound = rules.kStateChecks.bucket + rules.kStateChecks.perSecond * seconds +
                  rules.kPongChecks.bucket + rules.kPongChecks.perSecond * seconds;
    assert.ok(status.checked - checked <= bound, (status.checked - checked) + ' signatures checked, at most ' + bound);
    assert.equal(status.phase, 'following');
    assert.equal(follower.program.current.animation, 4, 'the leader\'s change came through');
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
    const pings = follower.rules.counts.pings;
    room.run(120000);
    assert.ok(follower.rules.counts.pings - pings <= 4 * 8, (follower.rules.counts.pings - pings) + ' pings in 2 minutes');
  });

  test('a lost broker is no end; silence after it is, a signed end at once; then only listening, until a newer state', () => {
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
    room.run(rules.kLeaderGoneMs - rules.kHeartbeatMs - 500);
    assert.equal(follower.rules.status().phase, 'following', 'silence not yet long');
    room.run(4000);
    assert.equal(follower.rules.status().text, 'Hörsaal beendet');
    assert.equal(follower.program.offset, null, 'its own clock');

    room.setOnline(leader, true);
    room.run(1000);
    assert.equal(follower.rules.status().phase, 'following', 'a newer state resumes');
    leader.rules.stop();
    leader.online = false;
    room.run(100);
    assert.equal(follower.rules.status().text, 'Hörsaal beendet');
    const pings = follower.rules.counts.pings;
    room.run(120000);
    assert.equal(follower.rules.counts.pings, pings, 'no ping after the end');
  });
});
