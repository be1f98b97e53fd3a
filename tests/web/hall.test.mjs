// The lecture hall: a leading page and following pages in Debian's Chromium,
// through Mosquitto on loopback started as ./scripts/hoersaal starts it.
import assert from 'node:assert/strict';
import { chmodSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import mqtt from 'mqtt';

import * as hall from '../../panel/web/hall_protocol.mjs';
import * as rules from '../../panel/web/hall_rules.mjs';
import { button, launch, pageFile, windows } from './support.mjs';
import { assertInStep, connectClient, frameOnShow, freePort, hallConfiguration, openHallPage, openHallPages,
         roomOf, startBroker, startLeading, startMosquitto, step } from './hall_support.mjs';
import { until } from './wait.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const kPhone = { viewport: { width: 375, height: 667 }, deviceScaleFactor: 2, isMobile: true };
const kLaptop = { viewport: { width: 1280, height: 800 } };
const kSmallPhone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true };
const kOldLaptop = { viewport: { width: 1024, height: 768 } };

// Follower k: four screens in turn, some clocks moved by seconds and one by
// minutes, some without crypto.subtle.
function followerOptions(k) {
  const shifts = [0, 7000, 0, -4200, 0];
  return {
    ...[kPhone, kLaptop, kSmallPhone, kOldLaptop][k % 4],
    shiftMs: k === 7 ? 3 * 60000 + 1234 : shifts[k % 5],
    noSubtle: k % 3 === 2,
  };
}

async function stepSlider(leader, index, key, times) {
  const slider = windows(leader).nth(0).locator('input[type=range]').nth(index);
  await slider.focus();
  for (let k = 0; k < times; k++) await leader.keyboard.press(key);
}

describe('lecture', () => {
  test('twenty phones and laptops follow every action of the leader, frame for frame', async () => {
    const port = await freePort();
    const broker = await startBroker(port);
    const pages = [];
    try {
      const leading = await openHallPage(browser, 'http://127.0.0.1:' + port + '/');
      pages.push(leading);
      const leader = leading.page;
      const link = await startLeading(leader);
      const room = await leader.locator('#ondrava-hall-room').textContent();
      assert.match(room, /^[a-z2-7]{12}$/);
      assert.equal(link, 'http://127.0.0.1:' + port + '/#folgen=' + room + '&broker=' +
                         encodeURIComponent('ws://127.0.0.1:' + port + '/'));
      assert.ok((await leader.locator('.ondrava-hall-qr svg path').getAttribute('d')).length > 1000,
                'the QR code of the link');

      step('twenty followers open the link');
      const followers = await openHallPages(browser, link, Array.from({ length: 20 }, (_, k) =>
        followerOptions(k)));
      pages.push(...followers);
      for (const { page } of followers) {
        await page.getByText('Folgt Hörsaal ' + room, { exact: true }).waitFor();
        assert.ok(await button(page, 'Flicker + Stern').isDisabled(), 'the panel is disabled');
        assert.ok(await windows(page).nth(0).locator('input[type=range]').first().isDisabled());
        assert.equal(await windows(page).nth(0).getAttribute('aria-label'),
                     'Ondrava – Bedienfeld, gesperrt: folgt dem Hörsaal', 'the panel says why');
      }
      await leader.getByText('20 folgen, 20 mit abgeglichener Uhr', { exact: true }).waitFor();

      const actions = [
        ['Variabler Wahrnehmungsraum', () => button(leader, 'Variabler Wahrnehmungsraum').click()],
        ['Flicker Phantome', () => button(leader, 'Flicker Phantome (nur Rauschen)').click()],
        ['Flicker + Spirale', () => button(leader, 'Flicker + Spirale').click()],
        ['Flicker + Stern', () => button(leader, 'Flicker + Stern').click()],
        ['a delay of 50 ms', () => stepSlider(leader, 0, 'PageUp', 5)],
        ['20 frames', () => stepSlider(leader, 1, 'PageUp', 2)],
        ['Pause', () => button(leader, 'Pause').click()],
        ['Flicker + Stern again', () => button(leader, 'Flicker + Stern').click()],
        ['Stop', () => button(leader, 'Stop').click()],
      ];
      for (const [what, act] of actions) {
        await act();
        await assertInStep(leader, followers, what);
      }
      for (const opened of pages) assert.deepEqual(opened.errors, [], 'no error in a page');
    } finally {
      await Promise.all(pages.map((opened) => opened.context.close()));
      await broker.stop();
    }
  });
});

// A client of the test's own on the broker, as anyone on the hall's network may be.
async function intruder(port) {
  const client = mqtt.connect('ws://127.0.0.1:' + port + '/', { reconnectPeriod: 0 });
  await new Promise((resolve, reject) => { client.once('connect', resolve); client.once('error', reject); });
  return client;
}

function received(client, topic) {
  const messages = [];
  const prefix = topic.replace(/\+$/, '');
  client.on('message', (t, payload) => {
    if (t === topic || (topic.endsWith('+') && t.startsWith(prefix))) messages.push({ t, payload });
  });
  return new Promise((resolve) => client.subscribe(topic, () => resolve(messages)));
}

// The leader answers in order, and the broker drops what a slow leader
// cannot take in time (its queue is short): a ping after a flood, again from
// a new id each second until one is answered, tells that the leader has read
// all of the flood that reached it. From a client of its own, which
// reconnects: the spy that sent the flood hears every ping of the room and
// may be the one that is slow.
async function answeredAfter(port, room, flood) {
  const probe = connectClient('ws://127.0.0.1:' + port + '/');
  const markers = [];
  let askedAt = 0;
  try {
    await until(async () => {
      if (markers.some((answers) => answers.length > 0)) return true;
      if (probe.connected && Date.now() - askedAt >= 1000) {
        askedAt = Date.now();
        const id = hall.randomFollowerId();
        markers.push(await received(probe, hall.topics.pong(room, id)));
        probe.publish(hall.topics.ping(room, id), hall.pingPayload(hall.randomNonce(), false));
      }
      return false;
    }, 'the leader has answered a ping after ' + flood);
  } finally {
    probe.end(true);
  }
}

describe('hallfaults', () => {
  test('forged, replayed, garbage and oversized messages change nothing; the broker restarts; the leader goes', async () => {
    const port = await freePort();
    let broker = await startBroker(port);
    const pages = [];
    const clients = [];
    try {
      // From disk, with no broker named: the page asks for one.
      const fromDisk = await openHallPage(browser, pathToFileURL(pageFile).href);
      pages.push(fromDisk);
      await button(fromDisk.page, 'Hörsaal leiten').click();
      await fromDisk.page.getByLabel('Adresse des Brokers (ws:// oder wss://)').fill('http://127.0.0.1/');
      await button(fromDisk.page, 'Verbinden').click();
      await fromDisk.page.getByText('Bitte eine Adresse mit ws:// oder wss:// angeben.').waitFor();
      await fromDisk.page.getByLabel('Adresse des Brokers (ws:// oder wss://)').fill('ws://127.0.0.1:' + port + '/');
      await button(fromDisk.page, 'Verbinden').click();
      // The broker's own web server serves the page: the link is there.
      const diskLink = await fromDisk.page.locator('#ondrava-hall-link').getAttribute('href');
      assert.ok(diskLink.startsWith('http://127.0.0.1:' + port + '/#folgen='), diskLink);
      await button(fromDisk.page, 'Leitung beenden').click();
      await button(fromDisk.page, 'Hörsaal leiten').waitFor();

      // A broker whose server has no page: the box asks where students find
      // it, and the page's address keeps it for a bookmark.
      const bare = await freePort();
      const empty = mkdtempSync(join(tmpdir(), 'ondrava-empty-'));
      chmodSync(empty, 0o777);
      const bareBroker = await startMosquitto(hallConfiguration({ port: bare, pageFolder: empty, socket: join(empty, 'sock') }), bare);
      try {
        const elsewhere = await openHallPage(browser, pathToFileURL(pageFile).href + '#broker=' +
                                                      encodeURIComponent('ws://127.0.0.1:' + bare + '/'));
        pages.push(elsewhere);
        await button(elsewhere.page, 'Hörsaal leiten').click();
        const asked = elsewhere.page.getByLabel('Adresse, unter der die Studierenden diese Seite finden');
        await asked.fill('https://lehre.example/ondrava.html');
        await button(elsewhere.page, 'Übernehmen').click();
        const named = await elsewhere.page.locator('#ondrava-hall-link').getAttribute('href');
        assert.ok(named.startsWith('https://lehre.example/ondrava.html#folgen='), named);
        assert.ok(named.endsWith('&broker=' + encodeURIComponent('ws://127.0.0.1:' + bare + '/')), named);
        const kept = new URLSearchParams(new URL(elsewhere.page.url()).hash.slice(1));
        assert.equal(kept.get('seite'), 'https://lehre.example/ondrava.html');
        await button(elsewhere.page, 'Leitung beenden').click();
      } finally {
        await bareBroker.stop();
        rmSync(empty, { recursive: true, force: true });
      }

      const leading = await openHallPage(browser, 'http://127.0.0.1:' + port + '/');
      pages.push(leading);
      const leader = leading.page;
      const link = await startLeading(leader);
      const room = roomOf(link);
      await button(leader, 'Flicker + Stern').click();
      step('three followers open the link');
      const followers = await openHallPages(browser, link, [kPhone, kLaptop, kSmallPhone].map(
        (options, k) => ({ ...options, shiftMs: k * 2500 })));
      pages.push(...followers);
      await assertInStep(leader, followers, 'at the start');

      const spy = await intruder(port);
      clients.push(spy);
      const states = await received(spy, hall.topics.state(room));
      const pings = await received(spy, hall.topics.pings(room));
      await until(() => states.length > 0, 'the spy has the retained state');
      const old = states[0].payload;
      await button(leader, 'Variabler Wahrnehmungsraum').click();
      await assertInStep(leader, followers, 'the spiral');
      await until(() => pings.length > 0, 'the spy has seen a ping');

      step('forgeries');
      // Forgeries on the room's own topics.
      const other = hall.makeLeaderKey();
      const outer = JSON.parse(old.toString());
      const body = JSON.parse(outer.b);
      const forged = [
        Buffer.from('garbage'),
        Buffer.from([0xff, 0xfe, 0x00, 0x81]),
        Buffer.from(JSON.stringify({ b: 'x'.repeat(1500), s: '0'.repeat(128), k: outer.k })),
        Buffer.from(hall.sealed(other, { ...body, seq: body.seq + 1000, animation: 2 })),
        Buffer.from(JSON.stringify({ ...outer, b: JSON.stringify({ ...body, seq: body.seq + 1000, animation: 2 }) })),
        Buffer.from(JSON.stringify({ ...outer, k: other.publicKeyHex })),
        old,
      ];
      for (const payload of forged) {
        await new Promise((resolve) => spy.publish(hall.topics.state(room), payload, { retain: true }, resolve));
      }
      const followerId = pings[0].t.split('/').pop();
      const nonce = JSON.parse(pings[0].payload.toString()).nonce;
      const pongTopic = hall.topics.pong(room, followerId);
      const [[, otherPong]] = hall.answerBatch(other, [{ id: followerId, nonce, received: Date.now() + 3600000 }],
                                              Date.now() + 3600000, { seq: 0, hash: '0'.repeat(32) });
      for (const payload of [otherPong, 'garbage', '{"nonce":1}']) {
        await new Promise((resolve) => spy.publish(pongTopic, payload, {}, resolve));
      }
      await assertInStep(leader, followers, 'after the forgeries');

      step('a flood of pings');
      // A flood of pings from one id gets no more answers than the leader's budget.
      const floodId = hall.randomFollowerId();
      const answers = await received(spy, hall.topics.pong(room, floodId));
      const floodStart = Date.now();
      for (let k = 0; k < 200; k++) {
        spy.publish(hall.topics.ping(room, floodId), hall.pingPayload(hall.randomNonce(), false));
      }
      await answeredAfter(port, room, 'the flood');
      const allowed = rules.kPingBucket + Math.ceil(((Date.now() - floodStart) / 1000) * rules.kPingsPerSecond);
      assert.ok(answers.length <= allowed, answers.length + ' answers, at most ' + allowed);

      // Pings from ever new ids: the leader signs a batch of answers at most every 100 ms.
      const leaderBefore = await leader.evaluate(() => OndravaHall.status());
      const newIdsStart = Date.now();
      for (let k = 0; k < 2000; k++) {
        spy.publish(hall.topics.ping(room, hall.randomFollowerId()), hall.pingPayload(hall.randomNonce(), false));
      }
      await answeredAfter(port, room, 'the pings from new ids');
      const leaderAfter = await until(() => leader.evaluate(() => {
        const status = OndravaHall.status();
        return status.waiting === 0 ? status : null;
      }), 'the leader has sent its last batch');
      const batches = Math.ceil((Date.now() - newIdsStart) / rules.kBatchMs) + 1;
      const signed = leaderAfter.signatures - leaderBefore.signatures - (leaderAfter.seq - leaderBefore.seq);
      assert.ok(signed <= batches, signed + ' batches signed in ' + (Date.now() - newIdsStart) + ' ms');
      assert.ok(leaderAfter.followersKnown <= rules.kMaxFollowers);

      step('forged states in a flood');
      // Forged states, ever newer, with the leader's key: a follower checks a
      // few signatures a second and follows on.
      const checkedBefore = await Promise.all(followers.map(({ page }) => page.evaluate(() => OndravaHall.status().checked)));
      const forgeryStart = Date.now();
      for (let k = 0; k < 600; k++) {
        const text = JSON.stringify({ ...body, seq: body.seq + 2000 + k, t: hall.localClock(), animation: 3 });
        spy.publish(hall.topics.state(room), JSON.stringify({ b: text, s: 'ab'.repeat(64), k: outer.k }), { retain: true });
      }
      await new Promise((resolve) => spy.publish(hall.topics.state(room), 'the end of the forgeries', {}, resolve));
      const seconds = (Date.now() - forgeryStart) / 1000 + 1;
      for (const [k, { page }] of followers.entries()) {
        const { checked, phase } = await page.evaluate(() => OndravaHall.status());
        const bound = rules.kStateChecks.bucket + rules.kPongChecks.bucket +
                      Math.ceil(seconds * (rules.kStateChecks.perSecond + rules.kPongChecks.perSecond));
        assert.ok(checked - checkedBefore[k] <= bound, 'follower ' + k + ': ' + (checked - checkedBefore[k]) +
                  ' signatures checked in ' + seconds.toFixed(1) + ' s, at most ' + bound);
        assert.equal(phase, 'following', 'follower ' + k + ' follows on');
      }
      await assertInStep(leader, followers, 'after the flood of forged states');
      spy.end(true);

      step('the broker restarts');
      // The broker stopped: the followers say so and play on, on the leader's
      // clock; restarted, both sides reconnect and follow again.
      await broker.stop();
      for (const { page } of followers) {
        await page.getByText('Keine Verbindung – neuer Versuch …', { exact: true }).waitFor();
      }
      broker = await startBroker(port);
      await button(leader, 'Flicker Phantome (nur Rauschen)').click();
      await assertInStep(leader, followers, 'after the broker restarted');

      step('Verlassen');
      // Verlassen gives the follower its own panel back.
      const leaving = followers.pop();
      await button(leaving.page, 'Verlassen').click();
      assert.equal(await button(leaving.page, 'Flicker + Stern').isDisabled(), false);
      assert.equal(await leaving.page.evaluate(() => OndravaHall.status().role), null);

      step('the leader\'s page closes');
      // The leader's page closed: the followers say so and play on.
      await leading.context.close();
      for (const { page } of followers) {
        await page.getByText('Hörsaal beendet', { exact: true }).waitFor();
        const first = (await frameOnShow(page)).bits;
        await until(async () => (await frameOnShow(page)).bits !== first, 'the animation plays on');
      }
      for (const opened of pages) assert.deepEqual(opened.errors, [], 'no error in a page');
    } finally {
      for (const client of clients) client.end(true);
      await Promise.all(pages.map((opened) => opened.context.close().catch(() => {})));
      await broker.stop();
    }
  });
});
