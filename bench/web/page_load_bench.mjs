// Opening the packaged page (not a test: it asserts nothing and times on a
// machine that may be busy):
// - the bytes of each part of the page: the shell (markup and styles), the
//   program's WebAssembly, its script, the lecture hall's script, the
//   scripts that run as they stand, packed in the page and unpacked;
// - in Debian's Chromium, opened from disk, without and with a four times
//   slower processor (DevTools' CPU throttling): the first contentful paint,
//   the panel ("Ende" visible) and the first frame after a click on
//   "Variabler Wahrnehmungsraum", from the click (medians of 7);
// - 300 students at once at ./scripts/hoersaal: 300 fetches of the page
//   from the broker's web server (the bytes it sent, the time until every
//   one has the whole page), and among them 20 Chromium pages opened at
//   once (the time until every one shows the panel). 300 pages with their
//   WebAssembly do not fit one machine; the broker's side is the fetches'.
// Usage: ONDRAVA_PAGE=dist/OndravaN-1.0-web.html node bench/web/page_load_bench.mjs
import { readFileSync } from 'node:fs';
import net from 'node:net';
import { pathToFileURL } from 'node:url';
import { gunzipSync } from 'node:zlib';

import { freePort, startBroker } from '../../tests/web/hall_support.mjs';
import { button, launch, pageFile } from '../../tests/web/support.mjs';
import { median } from './page_builds.mjs';

const kStudents = 300;
const kBrowserPages = 20;
const kiB = (bytes) => (bytes / 1024).toFixed(1) + ' KiB';

function parts() {
  const page = readFileSync(pageFile, 'utf8');
  const rows = [];
  let rest = page;
  for (const match of page.matchAll(/<script type="application\/octet-stream" id="ondrava-packed-([a-z]+)"[^>]*>([^<]*)<\/script>/g)) {
    rows.push([match[1], match[0].length, gunzipSync(Buffer.from(match[2], 'base64')).length]);
    rest = rest.replace(match[0], '');
  }
  let plain = 0;
  for (const match of rest.matchAll(/<script>[\s\S]*?<\/script>/g)) {
    plain += match[0].length;
    rest = rest.replace(match[0], '');
  }
  rows.push(['scripts as they stand', plain, plain], ['shell', rest.length, rest.length]);
  console.log('the page: ' + kiB(Buffer.byteLength(page)));
  for (const [name, inPage, unpacked] of rows) console.log('  ' + name + ': ' + kiB(inPage) + ' in the page, ' + kiB(unpacked) + ' unpacked');
}

// One opening: ms from the start of navigation to the first contentful
// paint and to the panel, and from a click to the first frame put.
async function opening(browser, url, throttle) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  await context.addInitScript(() => {
    // The first frame's present, whichever way the page shows it.
    for (const [type, name] of [[CanvasRenderingContext2D, 'putImageData'], [WebGL2RenderingContext, 'drawArrays']]) {
      const present = type.prototype[name];
      type.prototype[name] = function (...args) {
        window.ondravaFirstPut ??= performance.now();
        return present.apply(this, args);
      };
    }
    addEventListener('pointerdown', () => { window.ondravaClicked ??= performance.now(); }, true);
  });
  const page = await context.newPage();
  const session = await context.newCDPSession(page);
  await session.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  await page.goto(url);
  await button(page, 'Ende').waitFor();
  const panel = await page.evaluate(() => performance.now());
  await button(page, 'Variabler Wahrnehmungsraum').click();
  await page.waitForFunction(() => window.ondravaFirstPut !== undefined, null, { timeout: 60000 });
  const times = await page.evaluate(() => ({
    paint: performance.getEntriesByName('first-contentful-paint')[0].startTime,
    frame: window.ondravaFirstPut - window.ondravaClicked,
  }));
  await context.close();
  return { panel, ...times };
}

async function openings(browser) {
  const url = pathToFileURL(pageFile).href;
  for (const throttle of [1, 4]) {
    const runs = [];
    for (let k = 0; k < 7; k++) runs.push(await opening(browser, url, throttle));
    const of = (key) => median(runs.map((run) => run[key])).toFixed(0) + ' ms';
    console.log('from disk, CPU ×' + throttle + ': first contentful paint ' + of('paint') + ', the panel ' + of('panel') +
                ', the first frame ' + of('frame') + ' after the click (medians of 7)');
  }
}

// The whole answer to one GET of the page: its bytes, headers and all.
function fetchBytes(port) {
  return new Promise((resolve, reject) => {
    let bytes = 0;
    const socket = net.connect(port, '127.0.0.1', () => {
      socket.write('GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n');
    });
    socket.on('data', (data) => { bytes += data.length; });
    socket.on('end', () => resolve(bytes));
    socket.on('error', reject);
  });
}

async function students(browser) {
  const port = await freePort();
  const broker = await startBroker(port);
  try {
    const url = 'http://127.0.0.1:' + port + '/';
    const start = performance.now();
    const pages = Array.from({ length: kBrowserPages }, async () => {
      const context = await browser.newContext({ viewport: { width: 412, height: 915 }, isMobile: true, hasTouch: true });
      const page = await context.newPage();
      await page.goto(url, { timeout: 600000 });
      await button(page, 'Ende').waitFor({ timeout: 600000 });
      const shown = performance.now() - start;
      await context.close();
      return shown;
    });
    const fetched = await Promise.all(Array.from({ length: kStudents - kBrowserPages }, () => fetchBytes(port)));
    const allFetched = performance.now() - start;
    const shown = await Promise.all(pages);
    const each = fetched[0];
    console.log(kStudents + ' at once from ./scripts/hoersaal: ' + (kStudents - kBrowserPages) + ' fetches all done after ' +
                allFetched.toFixed(0) + ' ms, ' + kiB(each) + ' each, ' + (each * kStudents / 1e6).toFixed(1) +
                ' MB for ' + kStudents + '; the ' + kBrowserPages + ' Chromium pages among them all show the panel after ' +
                Math.max(...shown).toFixed(0) + ' ms');
  } finally {
    await broker.stop();
  }
}

parts();
const browser = await launch();
try {
  await openings(browser);
  await students(browser);
} finally {
  await browser.close();
}
