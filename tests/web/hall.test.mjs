// The lecture hall: a leading page and following pages in Debian's Chromium,
// through Mosquitto on loopback started as ./scripts/hoersaal starts it.
import assert from 'node:assert/strict';
import { chmodSync, copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import mqtt from 'mqtt';

import * as hall from '../../panel/web/hall_protocol.mjs';
import * as rules from '../../panel/web/hall_rules.mjs';
import { button, launch, pageFile, windows } from './support.mjs';
import { assertInStep, bareConnection, delayingProxy, flood, forger, frameOnShow, freePort, hallConfiguration, leaderKeys,
         linkThrough, nodeFollower, openConfiguration, openHallPage, openHallPages, openLeading, roomOf, servesPage,
         startBroker, startLeading, startMosquitto, step } from './hall_support.mjs';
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
      const { opened: leading, link } = await openLeading(browser, broker);
      pages.push(leading);
      const leader = leading.page;
      assert.equal(new URL(leader.url()).hash, '', 'the password has left the address');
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
      await leader.getByText('20 Geräte folgen mit abgeglichener Uhr', { exact: true }).waitFor();
      assert.equal(await leader.evaluate(() => document.body.innerHTML.includes(new URL(location.href).host) &&
                                               !document.body.innerHTML.includes('leiten=')), true,
                   'the password is shown nowhere');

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
// A leading page, among `pages`, that plays the star with noise.
async function leadTheStar(browser, broker, pages) {
  const { opened: leading, link } = await openLeading(browser, broker);
  pages.push(leading);
  await button(leading.page, 'Flicker + Stern').click();
  return { leading, leader: leading.page, link, room: roomOf(link) };
}

async function intruder(port, options = {}) {
  const client = mqtt.connect('ws://127.0.0.1:' + port + '/', { reconnectPeriod: 0, ...options });
  await new Promise((resolve, reject) => { client.once('connect', resolve); client.once('error', reject); });
  return client;
}

// The messages on `topic` (a last level of + for any) that `accepted` keeps.
function received(client, topic, accepted = () => true) {
  const messages = [];
  const prefix = topic.replace(/\+$/, '');
  client.on('message', (t, payload) => {
    if ((t === topic || (topic.endsWith('+') && t.startsWith(prefix))) && accepted(payload)) messages.push({ t, payload });
  });
  return new Promise((resolve) => client.subscribe(topic, () => resolve(messages)));
}

// The leader answers in order, and the broker drops what a slow leader
// cannot take in time (its queue is short): a follower of the test's that
// follows after a flood tells that the leader has read all of the flood
// that reached it.
async function answeredAfter(port, room, flood) {
  const probe = nodeFollower('ws://127.0.0.1:' + port + '/', room);
  try {
    await until(() => probe.rules.status().answers > 0, 'the leader has answered a follower after ' + flood);
  } finally {
    probe.end();
  }
}

// The phases a page's follower has been in since this was asked, seen every 50 ms in the page.
async function watchPhases(page) {
  await page.evaluate(() => {
    window.ondravaPhases = new Set();
    clearInterval(window.ondravaPhaseWatch);
    window.ondravaPhaseWatch = setInterval(() => window.ondravaPhases.add(OndravaHall.status().phase), 50);
  });
  return () => page.evaluate(() => [...window.ondravaPhases]);
}

describe('hallfaults', () => {
  test('the leader from disk; the broker refuses a stranger\'s states, answers, kept and large messages; floods; the broker restarts; the leader goes', async () => {
    const pages = [];
    const clients = [];
    const folder = mkdtempSync(join(tmpdir(), 'ondrava-hall-'));
    chmodSync(folder, 0o777);
    const passwordFile = join(folder, 'password');
    const port = await freePort();
    let broker = await startBroker(port, { passwordFile });
    try {
      // From disk, with no broker named: the page asks for one; an open
      // broker whose web server serves the page gives the link.
      const open = await freePort();
      const pageFolder = join(folder, 'page');
      mkdirSync(pageFolder);
      copyFileSync(pageFile, join(pageFolder, 'index.html'));
      chmodSync(pageFolder, 0o755);
      const openBroker = await startMosquitto(openConfiguration(open, join(folder, 'sock'), pageFolder), open);
      try {
        const fromDisk = await openHallPage(browser, pathToFileURL(pageFile).href);
        pages.push(fromDisk);
        await button(fromDisk.page, 'Hörsaal leiten').click();
        await fromDisk.page.getByLabel('Adresse des Brokers (ws:// oder wss://)').fill('http://127.0.0.1/');
        await button(fromDisk.page, 'Verbinden').click();
        await fromDisk.page.getByText('Bitte eine Adresse mit ws:// oder wss:// angeben.').waitFor();
        await fromDisk.page.getByLabel('Adresse des Brokers (ws:// oder wss://)').fill('ws://127.0.0.1:' + open + '/');
        await button(fromDisk.page, 'Verbinden').click();
        const diskLink = await fromDisk.page.locator('#ondrava-hall-link').getAttribute('href');
        assert.ok(diskLink.startsWith('http://127.0.0.1:' + open + '/#folgen='), diskLink);
        await button(fromDisk.page, 'Leitung beenden').click();
        await button(fromDisk.page, 'Hörsaal leiten').waitFor();
      } finally {
        await openBroker.stop();
      }

      // A broker whose server has no page: the box asks where students find
      // it, and the page's address keeps it for a bookmark.
      const bare = await freePort();
      const empty = join(folder, 'empty');
      mkdirSync(empty);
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
      }

      const { leading, leader, link, room } = await leadTheStar(browser, broker, pages);
      step('three followers open the link');
      const followers = await openHallPages(browser, link, [kPhone, kLaptop, kSmallPhone].map(
        (options, k) => ({ ...options, shiftMs: k * 2500 })));
      pages.push(...followers);
      await assertInStep(leader, followers, 'at the start');

      step('a stranger\'s messages');
      // Without the hall's password: on the state's and the answers' topics
      // nothing reaches anyone; a message asked to be kept, or too large, goes nowhere either.
      const spy = await intruder(port);
      clients.push(spy);
      const listener = await intruder(port);
      clients.push(listener);
      const states = await received(listener, hall.topics.state(room));
      const answersHeard = await received(listener, hall.topics.pong(room, '+'));
      await until(() => states.length > 0, 'the listener hears the leader\'s state');
      const before = { states: states.length, answers: answersHeard.length };
      const other = hall.makeLeaderKey();
      const forged = [Buffer.from('garbage'), Buffer.from(hall.sealed(other, { seq: 1, t: 0, animation: 2, frames: 16,
                      delay: 40, mode: 2, seed: 7, frame: -1, ended: true })), Buffer.alloc(70000, 0x61)];
      for (const payload of forged) {
        await new Promise((resolve) => spy.publish(hall.topics.state(room), payload, {}, resolve));
        await new Promise((resolve) => spy.publish(hall.topics.pong(room, hall.randomFollowerId()), payload, {}, resolve));
      }
      await until(() => states.length >= before.states + 1, 'the leader\'s next heartbeat');
      const heard = [...states.slice(before.states), ...answersHeard.slice(before.answers)];
      assert.deepEqual(heard.filter(({ payload }) => forged.some((f) => f.equals(payload))), [], 'no forgery passed');
      const keeper = await intruder(port);
      const kept = new Promise((resolve) => keeper.once('close', resolve));
      keeper.publish(hall.topics.ping(room, hall.randomFollowerId()), 'keep me', { retain: true });
      await kept;
      assert.equal(keeper.connected, false, 'a client that asks for a message to be kept is disconnected');
      const refused = await new Promise((resolve) => {
        const wrong = mqtt.connect('ws://127.0.0.1:' + port + '/', { reconnectPeriod: 0, username: 'leitung', password: 'falsch' });
        wrong.once('connect', () => { wrong.end(true); resolve(false); });
        wrong.once('error', () => { wrong.end(true); resolve(true); });
      });
      assert.ok(refused, 'a wrong password is refused');
      await assertInStep(leader, followers, 'after the stranger\'s messages');

      step('a flood of pings');
      // A flood of pings from one id gets no more answers than the leader's budget.
      const floodKey = hall.makeFollowerKey().publicKeyHex;
      const floodId = hall.randomFollowerId();
      const answers = await received(spy, hall.topics.pong(room, floodId));
      const floodStart = Date.now();
      for (let k = 0; k < 200; k++) {
        spy.publish(hall.topics.ping(room, floodId), hall.pingPayload(hall.randomNonce(), floodKey));
      }
      await answeredAfter(port, room, 'the flood');
      const allowed = rules.kPingBucket + Math.ceil(((Date.now() - floodStart) / 1000) * rules.kPingsPerSecond);
      assert.ok(answers.length <= allowed, answers.length + ' answers, at most ' + allowed);

      // Pings from ever new ids: keys agreed within the budget, the tables bounded.
      const leaderBefore = await leader.evaluate(() => OndravaHall.status());
      const newIdsStart = Date.now();
      for (let k = 0; k < 2000; k++) {
        spy.publish(hall.topics.ping(room, hall.randomFollowerId()), hall.pingPayload(hall.randomNonce(), floodKey));
      }
      await answeredAfter(port, room, 'the pings from new ids');
      const leaderAfter = await leader.evaluate(() => OndravaHall.status());
      const ticks = Math.ceil((Date.now() - newIdsStart) / rules.kTickMs) + 1;
      const agreed = leaderAfter.agreements - leaderBefore.agreements;
      assert.ok(agreed <= 2 * ticks * rules.kAgreementsPerTick, agreed + ' keys agreed in ' + ticks + ' ticks');
      assert.ok(leaderAfter.followersKnown <= rules.kMaxFollowers + rules.kMaxUnproved);
      const signed = leaderAfter.signatures - leaderBefore.signatures;
      const said = leaderAfter.seq - leaderBefore.seq + Math.ceil((Date.now() - newIdsStart) / rules.kHeartbeatMs) + 1;
      assert.ok(signed <= said, signed + " signatures for " + said + " states at most: none for answers");
      await assertInStep(leader, followers, 'after the floods');
      spy.end(true);

      step('the broker restarts');
      // The broker stopped: the followers say so and play on, on the leader's
      // clock; restarted with the hall's password kept, both sides reconnect and follow again.
      await broker.stop();
      for (const { page } of followers) {
        await page.getByText('Keine Verbindung – neuer Versuch …', { exact: true }).waitFor();
      }
      broker = await startBroker(port, { passwordFile });
      await button(leader, 'Flicker Phantome (nur Rauschen)').click();
      await assertInStep(leader, followers, 'after the broker restarted');

      step('Verlassen');
      // Verlassen gives the follower its own panel back.
      const leaving = followers.pop();
      await button(leaving.page, 'Verlassen').click();
      assert.equal(await button(leaving.page, 'Flicker + Stern').isDisabled(), false);
      assert.equal(await leaving.page.evaluate(() => OndravaHall.status().role), null);

      step('the leader\'s page closes');
      // The leader's page closed: its signed end; the followers say so and play on.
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
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

describe('hallinputs', () => {
  test('a link\'s overlong addresses, a broker whose handshake fails at once: the page says so', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'ondrava-inputs-'));
    chmodSync(folder, 0o777);
    const port = await freePort();
    const broker = await startMosquitto(openConfiguration(port, join(folder, 'sock')), port);
    // A web server of the page that takes no WebSocket: the handshake fails at once.
    const server = http.createServer((request, answer) => answer.end(readFileSync(pageFile)));
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const pages = [];
    try {
      const fromDisk = pathToFileURL(pageFile).href;
      const long = 'https://lehre.example/' + 'a'.repeat(3000);
      const open = async (url, options) => {
        const opened = await openHallPage(browser, url, options);
        pages.push(opened);
        return opened.page;
      };
      const tooLongPage = await open(fromDisk + '#seite=' + encodeURIComponent(long) + '&broker=' +
                                     encodeURIComponent('ws://127.0.0.1:' + port + '/'));
      await button(tooLongPage, 'Hörsaal leiten').click();
      await tooLongPage.getByText('Die Adresse der Seite im Link ist zu lang (höchstens 1000 Zeichen).').waitFor();

      const hugeBroker = encodeURIComponent('ws://' + 'b'.repeat(1 << 20) + '/');
      const leaderOfHuge = await open(fromDisk + '#broker=' + hugeBroker);
      await button(leaderOfHuge, 'Hörsaal leiten').click();
      await leaderOfHuge.getByText('Die Adresse ist zu lang (höchstens 1000 Zeichen).').waitFor();
      const followerOfHuge = await open(fromDisk + '#folgen=' + hall.makeLeaderKey().room + '&broker=' + hugeBroker);
      await followerOfHuge.getByText('Dieser Link nennt einen Broker mit zu langer Adresse.').waitFor();

      // The connection's own timeout never ends here: only the failed
      // handshake itself can bring the question for a broker.
      const served = await open('http://127.0.0.1:' + server.address().port + '/', { neverTimeOutAfterMs: 4000 });
      await button(served, 'Hörsaal leiten').click();
      await served.getByText('Kein Broker antwortet unter ws://127.0.0.1:' + server.address().port + '/.').waitFor();
      for (const opened of pages) assert.deepEqual(opened.errors, [], 'no error in a page');
    } finally {
      await Promise.all(pages.map((opened) => opened.context.close().catch(() => {})));
      await new Promise((resolve) => server.close(resolve));
      await broker.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  });
});

// The broker of ./scripts/hoersaal under a crowd: thousands of connections,
// and garbage from a stranger while a follower's link is slow.
describe('hallcrowd', () => {
  test('4100 connections, the page still served; a follower behind 32 KiB/s through 300 messages of garbage a second', async () => {
    const port = await freePort();
    const broker = await startBroker(port);
    const proxy = await delayingProxy(port, { bytesPerSecond: 32768 });
    const pages = [];
    const crowd = [];
    let spy = null;
    try {
      const { leader, link, room } = await leadTheStar(browser, broker, pages);

      step('4100 connections');
      for (let k = 0; k < 4100; k += 100) {
        crowd.push(...await Promise.all(Array.from({ length: 100 }, () => bareConnection(port))));
      }
      assert.equal(crowd.filter((socket) => socket !== null).length, 4100, 'every connection accepted');
      assert.ok(await servesPage('http://127.0.0.1:' + port + '/'), 'the page served');
      const newcomer = await openHallPage(browser, link, kPhone);
      pages.push(newcomer);
      await newcomer.page.getByText('Folgt Hörsaal ' + room, { exact: true }).waitFor();
      for (const socket of crowd) socket?.destroy();

      step('a follower behind 32 KiB/s, garbage from a stranger');
      const slow = await openHallPage(browser, linkThrough(link, 'ws://127.0.0.1:' + proxy.port + '/'), kLaptop);
      pages.push(slow);
      await assertInStep(leader, [slow], 'behind 32 KiB/s', { rtt: 200 });
      const phases = await watchPhases(slow.page);
      const before = await slow.page.evaluate(() => OndravaHall.status());
      spy = await intruder(port);
      const garbage = Buffer.alloc(1000, 0x7a);
      const stopGarbage = flood(spy, 300, (client) => {
        client.publish(hall.topics.state(room), garbage);
        client.publish(hall.topics.ping(room, hall.randomFollowerId()), garbage);
      });
      try {
        await button(leader, 'Variabler Wahrnehmungsraum').click();
        await assertInStep(leader, [slow], 'behind 32 KiB/s under garbage', { rtt: 200 });
        await until(() => stopGarbage.sent() >= 3000, 'ten seconds\' garbage');
      } finally {
        stopGarbage();
      }
      const after = await slow.page.evaluate(() => OndravaHall.status());
      assert.deepEqual(await phases(), ['following'], 'the slow follower followed throughout');
      assert.equal(after.connections, before.connections, 'and stayed connected');
      for (const opened of pages) assert.deepEqual(opened.errors, [], 'no error in a page');
    } finally {
      for (const socket of crowd) socket?.destroy();
      if (spy) spy.end(true);
      await Promise.all(pages.map((opened) => opened.context.close().catch(() => {})));
      await proxy.stop();
      await broker.stop();
    }
  });
});

// What a stranger can do on an open broker, as a university's may be, to a
// leading page and following pages: forge states and answers that copy the
// followers' outstanding nonces, hundreds a second; keep a large message on
// a room's topics; take the leader's client id.
describe('hallopen', () => {
  test('forged states and answers, large kept messages, a taken client id: every follower follows on, newcomers too', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'ondrava-open-'));
    chmodSync(folder, 0o777);
    const port = await freePort();
    const url = 'ws://127.0.0.1:' + port + '/';
    const broker = await startMosquitto(openConfiguration(port, join(folder, 'sock')), port);
    const pages = [];
    const clients = [];
    try {
      const leading = await openHallPage(browser, pathToFileURL(pageFile).href + '#broker=' + encodeURIComponent(url) +
                                                  '&seite=' + encodeURIComponent('https://lehre.example/ondrava.html'));
      pages.push(leading);
      const leader = leading.page;
      const link = (await startLeading(leader)).replace('https://lehre.example/ondrava.html', pathToFileURL(pageFile).href);
      const room = roomOf(link);
      // A stranger who hears the followers' pings from the start (not its own large ones).
      const spy = await intruder(port);
      clients.push(spy);
      const pings = await received(spy, hall.topics.pings(room), (payload) => payload.length < 1000);
      await button(leader, 'Flicker + Stern').click();
      const followers = await openHallPages(browser, link, [kPhone, kLaptop].map((options, k) => ({ ...options, shiftMs: k * 3000 })));
      pages.push(...followers);
      await assertInStep(leader, followers, 'at the start');
      await until(() => pings.length > 0, 'the spy hears a ping');
      const leaderConnections = (await leader.evaluate(() => OndravaHall.status())).connections;
      const followerConnections = await Promise.all(followers.map(({ page }) => page.evaluate(() => OndravaHall.status().connections)));
      const counted = async () => Promise.all(followers.map(({ page }) => page.evaluate(() => OndravaHall.status())));

      // Once a second, as the hall's attack had it. (Mosquitto's WebSockets
      // listener sends a large message slowly: many a second hold every
      // message up behind them at the broker, which no page can mend.)
      step('large messages kept on the room\'s topics');
      const big = Buffer.alloc(70000, 0x62);
      const stopBig = flood(spy, 1, (client) => {
        client.publish(hall.topics.state(room), big, { retain: true });
        client.publish(hall.topics.ping(room, hall.randomFollowerId()), big, { retain: true });
      });
      const newcomerOpened = Date.now();
      const newcomer = await openHallPage(browser, link, kPhone);
      pages.push(newcomer);
      await newcomer.page.getByText('Folgt Hörsaal ' + room, { exact: true }).waitFor();
      step('a newcomer follows, ' + (Date.now() - newcomerOpened) + ' ms after it opened');
      await until(() => stopBig.sent() >= 8, 'eight large messages on each topic');
      stopBig();

      assert.equal((await leader.evaluate(() => OndravaHall.status())).connections, leaderConnections,
                   'the leader stayed connected');
      assert.deepEqual(await Promise.all(followers.map(({ page }) => page.evaluate(() => OndravaHall.status().connections))),
                       followerConnections, 'the followers stayed connected');

      const forge = forger(room, await leaderKeys(spy, room), pings);
      for (const perSecond of [300, 1000]) {
        step(perSecond + ' forged states and answers a second');
        const checkedBefore = await counted();
        const phases = await Promise.all(followers.map(({ page }) => watchPhases(page)));
        const stopForging = flood(spy, perSecond, forge);
        const forgingStart = Date.now();
        try {
          const late = await openHallPage(browser, link, kSmallPhone);
          pages.push(late);
          await late.page.getByText('Folgt Hörsaal ' + room, { exact: true }).waitFor();
          step('a newcomer follows, ' + (Date.now() - forgingStart) + ' ms after it opened');
          await button(leader, perSecond === 300 ? 'Variabler Wahrnehmungsraum' : 'Flicker + Spirale').click();
          await assertInStep(leader, [...followers, late], 'under ' + perSecond + ' forgeries a second');
          await until(() => stopForging.sent() >= 8 * perSecond, 'eight seconds\' forgeries');
          const seconds = (Date.now() - forgingStart) / 1000 + 1;
          for (const [f, status] of (await counted()).entries()) {
            const ends = rules.kEndChecks.bucket + Math.ceil(seconds * rules.kEndChecks.perSecond);
            assert.ok(status.checked - checkedBefore[f].checked <= ends, 'follower ' + f + ': ' +
                      (status.checked - checkedBefore[f].checked) + ' signatures checked, at most ' + ends);
            assert.ok(status.refusedAnswers > checkedBefore[f].refusedAnswers, 'follower ' + f + ': forged answers came');
            assert.deepEqual(await phases[f](), ['following'], 'follower ' + f + ' followed throughout');
          }
        } finally {
          stopForging();
        }
      }

      step('the leader\'s client id taken');
      // Taken again and again: the leader is off once, and back with a new id.
      const before = await leader.evaluate(() => OndravaHall.status());
      for (let k = 0; k < 20; k++) {
        const taker = mqtt.connect(url, { reconnectPeriod: 0, clientId: before.clientId });
        await new Promise((resolve) => { taker.once('connect', resolve); taker.once('error', resolve); });
        taker.end(true);
      }
      await until(() => leader.evaluate(() => OndravaHall.status().connections), 'the leader is back');
      const after = await until(async () => {
        const status = await leader.evaluate(() => OndravaHall.status());
        return status.connections > before.connections ? status : null;
      }, 'the leader has connected again');
      assert.notEqual(after.clientId, before.clientId, 'a new client id');
      assert.equal(after.connections, before.connections + 1, 'off once only');
      await button(leader, 'Flicker + Stern').click();
      await assertInStep(leader, followers, 'after the client id was taken');
      for (const opened of pages) assert.deepEqual(opened.errors, [], 'no error in a page');
    } finally {
      for (const client of clients) client.end(true);
      await Promise.all(pages.map((opened) => opened.context.close().catch(() => {})));
      await broker.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
