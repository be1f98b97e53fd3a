// The lecture hall at scale: ./scripts/hoersaal on loopback, a leader and
// 300 followers as node clients that do what the pages do (the same
// messages, signatures, ping bursts and estimate). The leader's clock runs
// 1234.5 ms ahead; each follower's estimate is compared with that. Measures
// the offset error, the messages per second through the broker, the
// leader's CPU, and how long after a broker restart every follower has
// measured again and has the leader's new state.
//   ONDRAVA_PAGE=build-web/panel/OndravaN.html node bench/web/hall_bench.mjs [FOLLOWERS]
import { fork } from 'node:child_process';
import { fileURLToPath } from 'node:url';

import mqtt from 'mqtt';

import * as hall from '../../panel/web/hall_protocol.mjs';
import { freePort, startBroker } from '../../tests/web/hall_support.mjs';
import { until } from '../../tests/web/wait.mjs';

const kLeaderAheadMs = 1234.5;
const kWorkers = 4;

// ---- in a child: the leader, or a share of the followers ----

function connect(url) {
  return mqtt.connect(url, { protocolVersion: 4, clean: true, keepalive: 10, reconnectPeriod: 1000, connectTimeout: 4000 });
}

function runLeader(url) {
  const key = hall.makeLeaderKey();
  const budget = new hall.PingBudget();
  const clock = () => hall.localClock() + kLeaderAheadMs;
  let seq = 0, state = { animation: 2, frames: 16, delay: 40, mode: 2, seed: 7, frame: -1 };
  const client = connect(url);
  const publish = () => {
    seq += 1;
    client.publish(hall.topics.state(key.room), hall.sealed(key, { seq, t: clock(), ...state, ended: false }), { retain: true });
  };
  client.on('connect', publish);
  client.subscribe(hall.topics.pings(key.room));
  client.on('message', (topic, payload) => {
    const answer = hall.answerToPing(key, budget, topic, payload, clock);
    if (answer) client.publish(answer[0], answer[1]);
  });
  setInterval(publish, hall.kHeartbeatMs);
  process.on('message', (message) => {
    if (message.change) { state = { ...state, animation: message.change }; publish(); }
    if (message.cpu) process.send({ cpu: process.cpuUsage(), room: key.room });
  });
  process.send({ room: key.room });
}

function runFollowers(url, room, count) {
  const followers = [];
  let messages = 0;
  for (let k = 0; k < count; k++) {
    const f = { id: hall.randomFollowerId(), trusted: {}, estimate: new hall.ClockEstimate(), syncs: 0,
                offset: null, animation: 0, lastSeq: 0 };
    f.client = connect(url);
    f.client.subscribe([hall.topics.state(room), hall.topics.pong(room, f.id)]);
    f.client.on('message', (topic, payload) => {
      const at = hall.localClock();
      messages += 1;
      if (topic === hall.topics.state(room)) {
        const state = hall.opened(payload, room, 'state', f.trusted);
        if (state && state.seq > f.lastSeq) { f.lastSeq = state.seq; f.animation = state.animation; }
        return;
      }
      const pong = hall.opened(payload, room, 'pong', f.trusted);
      if (pong) f.estimate.answered(pong, at);
    });
    // As the page does: a burst on every connect, again soon while the round trip is long.
    const measure = async () => {
      const topic = hall.topics.ping(room, f.id);
      const { best, again } = await f.estimate.measure((payload) => { messages += 1; f.client.publish(topic, payload); });
      if (again) setTimeout(measure, hall.kRetryMs);
      if (best) { f.offset = best.offset; f.syncs += 1; }
    };
    f.client.on('connect', measure);
    followers.push(f);
  }
  process.on('message', () => {
    process.send({
      messages,
      followers: followers.map((f) => ({ offset: f.offset, syncs: f.syncs, animation: f.animation })),
    });
  });
  process.send({ ready: true });
}

if (process.argv[2] === 'leader') runLeader(process.argv[3]);
if (process.argv[2] === 'followers') runFollowers(process.argv[3], process.argv[4], Number(process.argv[5]));

// ---- the measurement ----

function ask(child, message = {}) {
  return new Promise((resolve) => { child.once('message', resolve); child.send(message); });
}

// Asked every 50 ms, so that asking does not load the processes measured.
function gently(condition) {
  return async () => {
    await new Promise((resolve) => setTimeout(resolve, 50));
    return condition();
  };
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

async function main() {
  const count = Number(process.argv[2] || 300);
  const port = await freePort();
  const url = 'ws://127.0.0.1:' + port + '/';
  let broker = await startBroker(port);
  const me = fileURLToPath(import.meta.url);
  const leader = fork(me, ['leader', url]);
  const { room } = await new Promise((resolve) => leader.once('message', resolve));
  const workers = [];
  for (let w = 0; w < kWorkers; w++) {
    const child = fork(me, ['followers', url, room, String(Math.ceil(count / kWorkers))]);
    await new Promise((resolve) => child.once('message', resolve));
    workers.push(child);
  }
  const report = async () => {
    const parts = await Promise.all(workers.map((w) => ask(w)));
    return { messages: parts.reduce((sum, p) => sum + p.messages, 0), followers: parts.flatMap((p) => p.followers) };
  };
  const started = Date.now();
  const cpuStart = (await ask(leader, { cpu: true })).cpu;
  await until(gently(async () => (await report()).followers.every((f) => f.offset !== null)),
              'every follower has an offset', 120);
  const synced = await report();
  const syncSeconds = (Date.now() - started) / 1000;
  const errors = synced.followers.map((f) => Math.abs(f.offset - kLeaderAheadMs));
  // Steady state: heartbeats only, for 10 s.
  const before = await report();
  const steadyStart = Date.now();
  await new Promise((resolve) => setTimeout(resolve, 10000));
  const steady = await report();
  const settled = steady.followers.map((f) => Math.abs(f.offset - kLeaderAheadMs));
  const cpuEnd = (await ask(leader, { cpu: true })).cpu;
  const cpuSeconds = (cpuEnd.user + cpuEnd.system - cpuStart.user - cpuStart.system) / 1e6;
  const wallSeconds = (Date.now() - started) / 1000;

  const syncs = steady.followers.map((f) => f.syncs);
  await broker.stop();
  const down = Date.now();
  broker = await startBroker(port);
  const up = Date.now();
  leader.send({ change: 3 });
  await until(gently(async () => {
    const now = await report();
    return now.followers.every((f, k) => f.syncs > syncs[k] && f.animation === 3);
  }), 'every follower has measured again and has the new state', 120);
  const restartSeconds = (Date.now() - down) / 1000;
  const sinceUpSeconds = (Date.now() - up) / 1000;

  console.log(`followers: ${synced.followers.length}`);
  console.log(`first estimate of all: ${syncSeconds.toFixed(1)} s`);
  console.log(`offset error 10 s later: median ${percentile(settled, 50).toFixed(2)} ms, 95th percentile ` +
              `${percentile(settled, 95).toFixed(2)} ms, largest ${Math.max(...settled).toFixed(2)} ms`);
  console.log(`offset error of the first estimates: median ${percentile(errors, 50).toFixed(2)} ms, 95th percentile ` +
              `${percentile(errors, 95).toFixed(2)} ms, largest ${Math.max(...errors).toFixed(2)} ms`);
  console.log(`messages through the broker, as the clients count them: while measuring ` +
              `${(synced.messages / syncSeconds).toFixed(0)}/s, steady ` +
              `${((steady.messages - before.messages) / ((Date.now() - steadyStart) / 1000)).toFixed(0)}/s (into the ` +
              `followers and from them; the leader's own not counted)`);
  console.log(`leader's CPU: ${cpuSeconds.toFixed(2)} s in ${wallSeconds.toFixed(1)} s ` +
              `(${((100 * cpuSeconds) / wallSeconds).toFixed(1)} % of a core)`);
  console.log(`after the broker was stopped: every follower measured again and has the leader's new ` +
              `state ${restartSeconds.toFixed(1)} s later, ${sinceUpSeconds.toFixed(1)} s after the broker served again`);
  for (const child of [leader, ...workers]) child.kill();
  await broker.stop();
  process.exit(0);
}

if (!process.argv[2] || /^\d+$/.test(process.argv[2])) await main();
