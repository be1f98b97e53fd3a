// The lecture hall at scale: ./scripts/hoersaal on loopback, a leader and
// N followers (1000 unless given) as node clients that follow the page's
// own rules (panel/web/hall_rules.mjs: the same messages, keys, MACs,
// bursts, batches and budgets), each follower's clock moved by up to a
// minute; with --proxy, the followers behind a proxy that delays each
// direction unequally (5–30 ms up, 20–120 ms down) and holds a chunk now and
// then 300 ms. Measures the offset error (95th percentile), the pings per
// follower per minute once measured, the leader's CPU, the broker's dropped
// messages, the time from the leader's change until every follower has it,
// and how long after a broker restart every follower is in step again.
//   ONDRAVA_PAGE=build-web/panel/OndravaN.html node bench/web/hall_bench.mjs [FOLLOWERS] [--proxy]
import { fork } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { delayingProxy, freePort, nodeFollower, nodeLeader, startBroker, step } from '../../tests/web/hall_support.mjs';
import { until } from '../../tests/web/wait.mjs';

const kLeaderAheadMs = 1234.5;
// Processes for the followers: each agrees and checks its followers' keys on one thread.
const kWorkers = Math.max(4, Math.min(12, availableParallelism() - 2));

// ---- in a child: the leader, or a share of the followers ----

function runLeader(url, password) {
  const leader = nodeLeader(url, { animation: 2, frames: 16, delay: 40, mode: 2, seed: 7, frame: -1 },
                            { aheadMs: kLeaderAheadMs, password });
  process.on('message', (message) => {
    if (message.change) leader.change({ animation: message.change });
    process.send({ cpu: process.cpuUsage(), room: leader.room, status: leader.rules.status() });
  });
  process.send({ room: leader.room });
}

function runFollowers(url, room, count) {
  const followers = [];
  for (let k = 0; k < count; k++) {
    const shiftMs = Math.round((Math.random() - 0.5) * 120000);
    followers.push({ shiftMs, ...nodeFollower(url, room, { shiftMs }) });
  }
  // Each one's estimate less its own clock's shift: the leader's lead over this machine's clock.
  process.on('message', () => {
    process.send({
      followers: followers.map(({ shiftMs, rules, program }) => {
        const status = rules.status();
        return { offset: status.offset === null ? null : status.offset + shiftMs, phase: status.phase,
                 pings: status.pings, quick: status.quick, unanswered: status.unanswered, asked: status.asked,
                 animation: program.current ? program.current.animation : 0 };
      }),
    });
  });
  process.send({ ready: true });
}

if (process.argv[2] === 'leader') runLeader(process.argv[3], process.argv[4]);
if (process.argv[2] === 'followers') runFollowers(process.argv[3], process.argv[4], Number(process.argv[5]));

// ---- the measurement ----

function ask(child, message = {}) {
  return new Promise((resolve) => { child.once('message', resolve); child.send(message); });
}

// Asked every 100 ms, so that asking does not load the processes measured.
function gently(condition) {
  return async () => {
    await new Promise((resolve) => setTimeout(resolve, 100));
    return condition();
  };
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

async function main() {
  const count = Number(process.argv.find((a) => /^\d+$/.test(a)) || 1000);
  const behindProxy = process.argv.includes('--proxy');
  const port = await freePort();
  // The hall's password kept, so that the leader logs in again after the broker's restart.
  const folder = mkdtempSync(join(tmpdir(), 'ondrava-bench-'));
  const passwordFile = join(folder, 'password');
  let broker = await startBroker(port, { passwordFile });
  const proxy = behindProxy ? await delayingProxy(port) : null;
  const me = fileURLToPath(import.meta.url);
  const leader = fork(me, ['leader', 'ws://127.0.0.1:' + port + '/', broker.password]);
  const { room } = await new Promise((resolve) => leader.once('message', resolve));
  const followerUrl = 'ws://127.0.0.1:' + (proxy ? proxy.port : port) + '/';
  const workers = [];
  for (let w = 0; w < kWorkers; w++) {
    const child = fork(me, ['followers', followerUrl, room, String(Math.ceil(count / kWorkers))]);
    await new Promise((resolve) => child.once('message', resolve));
    workers.push(child);
  }
  const report = async () => (await Promise.all(workers.map((w) => ask(w)))).flatMap((part) => part.followers);
  // The leader's clock ahead of each follower's own: what its estimate should be.
  const errors = (followers) => followers.map((f) => Math.abs(f.offset - kLeaderAheadMs));
  const inStep = (f) => f.phase === 'following';

  const started = Date.now();
  const cpuStart = (await ask(leader)).cpu;
  await until(gently(async () => (await report()).every(inStep)), 'every follower follows', 300).catch(async (error) => {
    const phases = {};
    for (const f of await report()) phases[f.phase] = (phases[f.phase] || 0) + 1;
    throw new Error(error.message + ': ' + JSON.stringify(phases));
  });
  const joinedSeconds = (Date.now() - started) / 1000;

  step('every follower follows');
  // Steady: a minute of heartbeats and the pings of followers that have measured.
  const before = await report();
  const steadyStart = Date.now();
  await new Promise((resolve) => setTimeout(resolve, 60000));
  const steady = await report();
  const minutes = (Date.now() - steadyStart) / 60000;
  const pingsPerMinute = steady.map((f, k) => (f.pings - before[k].pings) / minutes);
  const extra = (what) => steady.reduce((sum, f, k) => sum + f[what] - before[k][what], 0);
  const settled = errors(steady);
  const leaderNow = await ask(leader);
  const cpuSeconds = (leaderNow.cpu.user + leaderNow.cpu.system - cpuStart.user - cpuStart.system) / 1e6;
  const wallSeconds = (Date.now() - started) / 1000;

  step('a minute steady');
  // The leader's change, until every follower has it.
  const changed = Date.now();
  await ask(leader, { change: 4 });
  await until(gently(async () => (await report()).every((f) => f.animation === 4)), 'every follower has the change', 120);
  const changeSeconds = (Date.now() - changed) / 1000;

  step('the change arrived');
  const dropped = () => (broker.output().match(/dropped/gi) || []).length;
  const droppedBefore = dropped();
  await broker.stop();
  const down = Date.now();
  broker = await startBroker(port, { passwordFile });
  step('the broker serves again');
  const up = Date.now();
  await ask(leader, { change: 3 });
  await until(gently(async () => (await report()).every((f) => inStep(f) && f.animation === 3)),
              'every follower follows again after the restart', 300);
  const restartSeconds = (Date.now() - up) / 1000;
  const afterRestart = await report();

  console.log(`followers: ${count}${proxy ? ', behind the delaying proxy' : ', on loopback'}`);
  console.log(`every follower in step ${joinedSeconds.toFixed(1)} s after they joined together`);
  console.log(`offset error: median ${percentile(settled, 50).toFixed(2)} ms, 95th percentile ` +
              `${percentile(settled, 95).toFixed(2)} ms, largest ${Math.max(...settled).toFixed(2)} ms`);
  console.log(`pings per follower per minute, once measured: median ${percentile(pingsPerMinute, 50).toFixed(1)}, ` +
              `largest ${Math.max(...pingsPerMinute).toFixed(1)} (bursts beside the regular ones: ${extra('quick')} ` +
              `quick retries, ${extra('unanswered')} unanswered, ${extra('asked')} asks for a newer state)`);
  console.log(`leader's CPU: ${cpuSeconds.toFixed(2)} s in ${wallSeconds.toFixed(1)} s ` +
              `(${((100 * cpuSeconds) / wallSeconds).toFixed(1)} % of a core), ${leaderNow.status.signatures} signatures`);
  console.log(`the leader's change at every follower ${changeSeconds.toFixed(2)} s later`);
  console.log(`after the broker restarted (down ${((up - down) / 1000).toFixed(1)} s): every follower in step ` +
              `${restartSeconds.toFixed(1)} s after it served again, ${afterRestart.filter((f) => f.offset === null).length} ` +
              `without an estimate`);
  console.log(`messages the broker dropped: ${droppedBefore + dropped()}`);
  for (const child of [leader, ...workers]) child.kill();
  if (proxy) await proxy.stop();
  await broker.stop();
  rmSync(folder, { recursive: true, force: true });
  process.exit(0);
}

if (!process.argv[2] || /^(\d+|--proxy)$/.test(process.argv[2])) await main();
