// What the page's tests share: Debian's Chromium driven by playwright-core,
// the one page opened from disk with every request refused, the page's
// canvas read back, and the native build's frames to compare it with.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { kPageWatch } from './watch.mjs';

export const pageFile = process.env.ONDRAVA_PAGE;
const nativeDump = process.env.ONDRAVA_NATIVE_FRAME_DUMP;

function chromiumPath() {
  if (process.env.ONDRAVA_CHROMIUM) return process.env.ONDRAVA_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = join(folder, name);
      if (spawnSync('test', ['-x', candidate]).status === 0) return candidate;
    }
  }
  throw new Error('no chromium on PATH (or ONDRAVA_CHROMIUM)');
}

// With `scrollbars`, the page's scrollbars take room as on a desktop
// (headless Chromium hides them otherwise); `args`, more of Chromium's flags
// (without --disable-gpu where they choose a GPU, --use-angle=swiftshader).
export async function launch({ scrollbars = false, args = [] } = {}) {
  const gpu = args.some((arg) => arg.startsWith('--use-angle='));
  return chromium.launch({
    executablePath: chromiumPath(),
    ignoreDefaultArgs: scrollbars ? ['--hide-scrollbars'] : [],
    args: [...(gpu ? [] : ['--disable-gpu']), '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', ...args],
  });
}

// 10:00 in Berlin on a winter's day: frame (ms of the day ÷ delay) mod count.
export const kMorning = Date.parse('2026-12-17T10:00:00+01:00');
export const kZone = 'Europe/Berlin';

// The page in a fresh context. Every request but the page's own file is
// refused and recorded in `refused`; the clock is the test's (installed,
// running from an hour before kMorning until paused); `init`, a function,
// runs in the page before its own scripts.
export async function openPage(browser, options = {}) {
  const context = await browser.newContext({
    viewport: options.viewport || { width: 1000, height: 700 },
    deviceScaleFactor: options.deviceScaleFactor || 1,
    hasTouch: !!options.hasTouch,
    isMobile: !!options.isMobile,
    timezoneId: kZone,
    acceptDownloads: true,
  });
  const url = pathToFileURL(pageFile).href;
  const refused = [];
  await context.route('**/*', (route) => {
    if (route.request().url() === url) return route.continue();
    refused.push(route.request().url());
    return route.abort();
  });
  await context.clock.install({ time: kMorning - 3600000 });
  await context.addInitScript(kPageWatch);
  if (options.init) await context.addInitScript(options.init);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  await page.locator('.ondrava-window:not([hidden])').first().waitFor();
  return { context, page, refused, errors };
}

export function button(page, caption) {
  return page.getByRole('button', { name: caption, exact: true });
}

// The windows on the page, in the order they were made: the panel first,
// the video window second.
export function windows(page) {
  return page.locator('.ondrava-window');
}

// The canvas on show as one character per device pixel, row by row: '1'
// black, '0' white (watch.mjs reads it back, whichever way it was drawn).
export async function canvasPixels(page) {
  return page.evaluate(() => window.ondravaCanvasBits());
}

// A saved frame (a BMP file of 32 bits a pixel) as canvasPixels gives the canvas.
export function bmpPixels(bytes) {
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const height = bytes.readInt32LE(22);
  if (bytes.readUInt16LE(28) !== 32) throw new Error('not a BMP of 32 bits a pixel');
  const rows = Math.abs(height);
  const bits = new Array(width * rows);
  for (let y = 0; y < rows; y++) {
    const row = offset + (height > 0 ? rows - 1 - y : y) * width * 4;
    for (let x = 0; x < width; x++) bits[y * width + x] = bytes[row + x * 4] < 128 ? '1' : '0';
  }
  return { width, height: rows, bits: bits.join('') };
}

// The native build's files of one animation built as a fresh program's
// first build (or from the random state given): name → bytes.
export function nativeFiles(animation, width, height, count, randomState) {
  if (!nativeDump) throw new Error('ONDRAVA_NATIVE_FRAME_DUMP is not set');
  const folder = mkdtempSync(join(tmpdir(), 'ondrava-native-'));
  try {
    const args = [folder, animation, String(width), String(height), String(count)];
    if (randomState !== undefined) args.push(String(randomState));
    const run = spawnSync(nativeDump, args);
    if (run.status !== 0) throw new Error('frame_dump failed: ' + run.stderr);
    const files = new Map();
    for (const name of readdirSync(folder)) files.set(name, readFileSync(join(folder, name)));
    return files;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

export function frameName(animation, index) {
  return animation + String(index + 1).padStart(2, '0') + '.bmp';
}

// Whether the whole of `locator` lies in the visible part of the page.
export async function wholeInView(locator) {
  return locator.evaluate((element) => {
    const box = element.getBoundingClientRect();
    const view = window.visualViewport;
    return box.left >= 0 && box.top >= 0 && box.right <= view.width + 0.01 && box.bottom <= view.height + 0.01;
  });
}

// Waits, with a deadline, until `predicate` holds in the page. Asked again
// and again from here: the page's own timers are the test clock's.
export async function waitUntil(page, predicate, arg, seconds = 30) {
  const deadline = Date.now() + seconds * 1000;
  while (!(await page.evaluate(predicate, arg))) {
    if (Date.now() > deadline) throw new Error('never came true: ' + predicate);
  }
}
