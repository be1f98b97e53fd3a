// What a stranger's flood costs the pages, in Debian's Chromium at a quarter
// of this machine's speed (DevTools' CPU throttle of 4, as a hall's PC or a
// phone), on an open broker (anyone may publish anything, as on a
// university's): the leading page playing "Flicker + Stern" while 1000 pings
// a second come from ever new ids (and 20 followers of the test's own go on
// measuring), and a following page on a phone's screen, the only follower
// then, while 300 and then 1000 forgeries a second come to it (by turns
// states with the leader's keys and ever newer numbers, and answers that
// copy its outstanding nonces; only the signature or the MAC wrong). For each: the gaps between
// the page's animation frames (median, 95th percentile), its frames in 8 s,
// its main thread's busy share, quiet and in the flood; beside them the
// floor, a blank page that only receives the same messages a second on a
// WebSocket of its own (what Chromium spends on a message before any script).
//   ONDRAVA_PAGE=build-web/panel/OndravaN.html node bench/web/hall_flood_bench.mjs
import { chmodSync, copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { connectPacket, subscribePacket } from '../../panel/web/hall_mqtt.mjs';
import * as hall from '../../panel/web/hall_protocol.mjs';
import { connectClient, flood, forger, freePort, leaderKeys, nodeFollower, openConfiguration, openHallPage, roomOf,
         startLeading, startMosquitto } from '../../tests/web/hall_support.mjs';
import { button, launch, pageFile } from '../../tests/web/support.mjs';
import { until } from '../../tests/web/wait.mjs';

const kThrottle = 4;
const kSeconds = 8;

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

// The page's animation frames for kSeconds, and its main thread's busy time meanwhile.
async function measure(page, cdp) {
  const before = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const stamps = await page.evaluate((seconds) => new Promise((resolve) => {
    const times = [];
    const end = performance.now() + seconds * 1000;
    const frame = (time) => {
      times.push(time);
      if (time < end) requestAnimationFrame(frame);
      else resolve(times);
    };
    requestAnimationFrame(frame);
  }), kSeconds);
  const after = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const gaps = stamps.slice(1).map((t, k) => t - stamps[k]);
  return { frames: stamps.length, median: percentile(gaps, 50), p95: percentile(gaps, 95),
           busy: (after.TaskDuration - before.TaskDuration) / kSeconds };
}

const describe = (what, m) =>
  `${what}: ${m.frames} frames in ${kSeconds} s, gaps median ${m.median.toFixed(1)} ms, 95th percentile ` +
  `${m.p95.toFixed(1)} ms, main thread ${(100 * m.busy).toFixed(1)} % busy`;

async function throttled(opened) {
  const cdp = await opened.context.newCDPSession(opened.page);
  await cdp.send('Performance.enable');
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: kThrottle });
  return cdp;
}

// The floor: a page of the broker's own web server that subscribes to the
// room's state alone, on a bare WebSocket, and does nothing with a message;
// its main thread's busy share while `perSecond` forged states a second come.
async function receivingFloor(browser, port, room, stranger, forge, perSecond) {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto('http://127.0.0.1:' + port + '/floor.html');
    await page.evaluate(async ({ port, connect, subscribe }) => {
      const socket = new WebSocket('ws://127.0.0.1:' + port + '/', 'mqtt');
      socket.binaryType = 'arraybuffer';
      await new Promise((resolve) => { socket.onopen = resolve; });
      socket.onmessage = () => {};
      socket.send(new Uint8Array(connect));
      socket.send(new Uint8Array(subscribe));
      window.ondravaFloor = socket;
    }, { port, connect: [...connectPacket('ondrava-floor', 60)],
         subscribe: [...subscribePacket(1, [hall.topics.state(room), hall.topics.pong(room, '+')])] });
    const cdp = await throttled({ context, page });
    const stop = flood(stranger, perSecond, forge);
    try {
      return await measure(page, cdp);
    } finally {
      stop();
    }
  } finally {
    await context.close();
  }
}

async function main() {
  const port = await freePort();
  const url = 'ws://127.0.0.1:' + port + '/';
  // The page and the broker's socket, for a broker that gives up root for its own user.
  const folder = mkdtempSync(join(tmpdir(), 'ondrava-flood-'));
  chmodSync(folder, 0o777);
  copyFileSync(pageFile, join(folder, 'index.html'));
  writeFileSync(join(folder, 'floor.html'), '<!doctype html><title>floor</title><p>floor</p>');
  for (const name of ['index.html', 'floor.html']) chmodSync(join(folder, name), 0o644);
  const broker = await startMosquitto(openConfiguration(port, join(folder, 'sock'), folder), port);
  const browser = await launch();
  const followers = [];
  let stranger = null;
  try {
    const leading = await openHallPage(browser, 'http://127.0.0.1:' + port + '/');
    const leader = leading.page;
    const link = await startLeading(leader);
    const room = roomOf(link);
    // A stranger who hears the followers' pings from the start.
    stranger = connectClient(url);
    await new Promise((resolve) => stranger.once('connect', resolve));
    const pings = [];
    stranger.on('message', (topic, payload) => { if (topic.includes('/ping/')) pings.push({ t: topic, payload }); });
    stranger.subscribe(hall.topics.pings(room));
    await button(leader, 'Flicker + Stern').click();
    for (let k = 0; k < 20; k++) followers.push(nodeFollower(url, room));
    const following = await openHallPage(browser, link, { viewport: { width: 375, height: 667 }, deviceScaleFactor: 2, isMobile: true });
    await following.page.getByText('Folgt Hörsaal ' + room, { exact: true }).waitFor();
    await until(async () => followers.every((f) => f.rules.status().phase === 'following'), 'the node followers follow');

    const leaderCdp = await throttled(leading);
    const quietLeader = await measure(leader, leaderCdp);
    const before = await leader.evaluate(() => OndravaHall.status());
    const syncsBefore = followers.map((f) => f.rules.status().syncs);
    const strangersKey = hall.makeFollowerKey().publicKeyHex;
    const stopPings = flood(stranger, 1000, (client) => client.publish(
      hall.topics.ping(room, hall.randomFollowerId()), hall.pingPayload(hall.randomNonce(), strangersKey)));
    const floodedLeader = await measure(leader, leaderCdp);
    // Honest followers measure on: each one's next burst within 40 s is answered.
    await until(async () => followers.every((f, k) => f.rules.status().syncs > syncsBefore[k]),
                'every honest follower measured again during the flood', 60);
    stopPings();
    const leaderStatus = await leader.evaluate(() => OndravaHall.status());
    await leaderCdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });

    // The phone alone pings now: every forged answer is one for it.
    for (const follower of followers.splice(0)) follower.end();
    pings.length = 0;
    const followerCdp = await throttled(following);
    const quietFollower = await measure(following.page, followerCdp);
    const forge = forger(room, await leaderKeys(stranger, room), pings);
    const flooded = [];
    for (const perSecond of [300, 1000]) {
      const stopForging = flood(stranger, perSecond, forge);
      const statusBefore = await following.page.evaluate(() => OndravaHall.status());
      const measured = await measure(following.page, followerCdp);
      const status = await following.page.evaluate(() => OndravaHall.status());
      stopForging();
      flooded.push({ perSecond, measured, checked: status.checked - statusBefore.checked,
                     refused: status.refusedAnswers - statusBefore.refusedAnswers, text: status.text,
                     floor: await receivingFloor(browser, port, room, stranger, forge, perSecond) });
    }

    console.log(`CPU throttled ${kThrottle}×, an open broker`);
    console.log(describe('leader, quiet', quietLeader));
    console.log(describe('leader, 1000 pings a second from new ids', floodedLeader) +
                `; ${leaderStatus.agreements - before.agreements} keys agreed, ` +
                `${leaderStatus.signatures - before.signatures} signatures in the flood; every honest follower answered`);
    console.log(describe('follower, quiet', quietFollower));
    for (const { perSecond, measured, checked, refused, text, floor } of flooded) {
      console.log(describe(`follower, ${perSecond} forgeries a second`, measured) +
                  `; ${refused} forged answers refused, ${checked} signatures checked; says "${text}"`);
      console.log(`  the floor, a blank page receiving the same: main thread ${(100 * floor.busy).toFixed(1)} % busy`);
    }
  } finally {
    if (stranger) stranger.end(true);
    for (const follower of followers) follower.end();
    await browser.close();
    await broker.stop();
    rmSync(folder, { recursive: true, force: true });
  }
  process.exit(0);
}

await main();
