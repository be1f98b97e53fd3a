// The lecture hall where it will run, in Debian's Chromium: over TLS (the
// page over https and the broker over wss, with a certificate made here
// that Chromium is told to trust), across two Mosquitto brokers bridged as
// a university bridges its buildings, and with the followers behind a proxy
// that delays each direction unequally and now and then holds a chunk, as
// a hall's Wi-Fi may.
import assert from 'node:assert/strict';
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import { button, launch, pageFile } from './support.mjs';
import { assertInStep, delayingProxy, freePort, hallConfiguration, linkThrough, makeCertificate, openHallPage,
         openHallPages, startBroker, startMosquitto, step, studentsLink } from './hall_support.mjs';

const kPhone = { viewport: { width: 375, height: 667 }, deviceScaleFactor: 2, isMobile: true };
const kLaptop = { viewport: { width: 1280, height: 800 } };
const kSmallPhone = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true };

// A leader opened with the lecturer's link `leading` (which leads at once),
// three followers at `link(leaderLink)`: in step at the start, after another
// animation and after Pause.
async function lecture(browser, leading, link = (leaderLink) => leaderLink, { rtt } = {}) {
  const pages = [];
  try {
    const opened = await openHallPage(browser, leading);
    pages.push(opened);
    const leader = opened.page;
    const leaderLink = await studentsLink(leader);
    await button(leader, 'Flicker + Stern').click();
    step('three followers open the link');
    const followers = await openHallPages(browser, link(leaderLink), [kPhone, kLaptop, kSmallPhone].map(
      (options, k) => ({ ...options, shiftMs: k * 3100 })));
    pages.push(...followers);
    await assertInStep(leader, followers, 'at the start', { rtt });
    await button(leader, 'Variabler Wahrnehmungsraum').click();
    await assertInStep(leader, followers, 'the spiral', { rtt });
    await button(leader, 'Pause').click();
    await assertInStep(leader, followers, 'Pause', { rtt });
    for (const opened of pages) assert.deepEqual(opened.errors, [], 'no error in a page');
    return { leader, leaderLink };
  } finally {
    await Promise.all(pages.map((opened) => opened.context.close().catch(() => {})));
  }
}

describe('halltls', () => {
  test('over TLS: the page over https from the hall\'s broker, followers over wss', async () => {
    const certificate = makeCertificate();
    const port = await freePort(2);
    const broker = await startBroker(port, { tls: certificate });
    const browser = await launch({ args: ['--ignore-certificate-errors-spki-list=' + certificate.spki] });
    try {
      const page = 'https://127.0.0.1:' + port + '/';
      const opened = await openHallPage(browser, page);
      assert.ok(await opened.page.evaluate(() => isSecureContext && !!crypto.subtle), 'a secure context');
      await opened.context.close();
      await lecture(browser, broker.leaderUrl, (leaderLink) => {
        assert.equal(leaderLink.split('#')[0], page, 'the page links to itself');
        assert.ok(leaderLink.endsWith('&broker=' + encodeURIComponent('wss://127.0.0.1:' + port + '/')), leaderLink);
        return leaderLink;
      });
    } finally {
      await browser.close();
      await broker.stop();
      certificate.remove();
    }
  });

});

describe('hallbridge', () => {
  test('across two bridged brokers: the leader on one, the followers on the other', async () => {
    const [first, second, bridge] = [await freePort(), await freePort(), await freePort()];
    // Readable, and a folder for the brokers' sockets, for a broker that gives up root for its own user.
    const folder = mkdtempSync(join(tmpdir(), 'ondrava-bridge-'));
    chmodSync(folder, 0o755);
    writeFileSync(join(folder, 'index.html'), readFileSync(pageFile), { mode: 0o644 });
    mkdirSync(join(folder, 'sockets'), { mode: 0o777 });
    chmodSync(join(folder, 'sockets'), 0o777);
    const brokers = [];
    const browser = await launch();
    try {
      // The leader's broker takes the bridge's MQTT connection on loopback.
      brokers.push(await startMosquitto(hallConfiguration({
        port: first, pageFolder: folder, socket: join(folder, 'sockets', 'first.sock'),
        more: 'listener ' + bridge + ' 127.0.0.1\nprotocol mqtt',
      }), first));
      // The second carries the rooms' topics both ways, as a building's
      // broker would: on the first as a student's page (pings up, states and
      // answers down), on its own as the leader (what comes down it may say);
      // no notice of its own kept on the first, which keeps nothing.
      brokers.push(await startMosquitto(hallConfiguration({
        port: second, pageFolder: folder, socket: join(folder, 'sockets', 'second.sock'),
        more: ['connection building', 'address 127.0.0.1:' + bridge, 'cleansession true', 'local_username leitung', 'notifications false',
               'topic ondrava/+/state both 0', 'topic ondrava/+/ping/+ both 0', 'topic ondrava/+/pong/+ both 0'].join('\n'),
      }), second));
      await lecture(browser, 'http://127.0.0.1:' + first + '/#leiten=geheim',
                    (leaderLink) => linkThrough(leaderLink, 'ws://127.0.0.1:' + second + '/'));
    } finally {
      await browser.close();
      for (const broker of brokers) await broker.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  });

});

describe('hallproxy', () => {
  test('behind a delaying proxy: 5–30 ms up, 20–120 ms down, a chunk now and then held 300 ms', async () => {
    const port = await freePort();
    const broker = await startBroker(port);
    const proxy = await delayingProxy(port);
    const browser = await launch();
    try {
      // A best round trip of 80 ms bounds the error to 40 ms: one frame.
      await lecture(browser, broker.leaderUrl,
                    (leaderLink) => linkThrough(leaderLink, 'ws://127.0.0.1:' + proxy.port + '/'), { rtt: 80 });
    } finally {
      await browser.close();
      await proxy.stop();
      await broker.stop();
    }
  });
});
