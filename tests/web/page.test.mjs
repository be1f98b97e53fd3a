// The one page, opened from disk in Chromium with every request refused,
// driven as a user drives it: clicks, keys, the browser's own dialogs and
// downloads, under a clock of the test's.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { unzipSync } from 'fflate';
import { damagedPages, kFailingStart, kHallDamaged, kLackingBrowsers } from './damaged_pages.mjs';
import { bmpPixels, button, canvasPixels, frameName, kMorning, launch, nativeFiles, openPage, pageFile, waitUntil,
  windows } from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const kButtons = ['Variabler Wahrnehmungsraum', 'Flicker Phantome (nur Rauschen)', 'Flicker + Spirale',
                  'Flicker + Stern', 'Speichern', 'Pause', 'Ende', 'Stop'];
const kAnimations = [['Variabler Wahrnehmungsraum', 'spirale'], ['Flicker Phantome (nur Rauschen)', 'flicker'],
                     ['Flicker + Spirale', 'spirnoise'], ['Flicker + Stern', 'starnoise']];

// Every test's page: nothing went wrong in it and nothing left it.
async function closeChecked(opened) {
  await opened.context.close();
  assert.deepEqual(opened.errors, [], 'errors in the page');
  assert.deepEqual(opened.refused, [], 'requests that left the page');
}

// The video window's canvas equals the native frame `index`.
async function assertShows(page, files, animation, index, what) {
  await waitUntil(page, () => document.querySelector('canvas') !== null);
  const shown = await canvasPixels(page);
  const expected = bmpPixels(files.get(frameName(animation, index)));
  assert.equal(shown.width, expected.width, what + ': width');
  assert.equal(shown.height, expected.height, what + ': height');
  assert.ok(shown.bits === expected.bits, what + ': the pixels of native frame ' + (index + 1));
}

// The moment of frame `index` at 40 ms a frame, 16 frames: kMorning is a loop's start.
const momentOf = (index) => kMorning + index * 40 + 7;

describe('panel', () => {
  test('its texts, bounds, sliders and the flicker notice', async () => {
    const opened = await openPage(browser);
    const { page } = opened;
    assert.equal(await page.title(), 'Ondrava');
    const panel = windows(page).nth(0);
    const client = await panel.locator('.ondrava-client').boundingBox();
    assert.deepEqual([client.width, client.height], [284, 462], 'the client area of 286 × 486');
    const bounds = async (locator) => {
      const box = await locator.boundingBox();
      return [box.x - client.x, box.y - client.y, box.width, box.height];
    };
    const tops = [168, 224, 256, 288, 328, 392, 424, 360];
    for (const [k, caption] of kButtons.entries()) {
      assert.deepEqual(await bounds(button(page, caption)), [8, tops[k], 169, 25], caption);
    }
    const sliders = panel.locator('input[type=range]');
    assert.deepEqual(await bounds(sliders.nth(0)), [8, 32, 177, 41]);
    assert.deepEqual(await bounds(sliders.nth(1)), [8, 104, 177, 25]);
    assert.deepEqual(await sliders.nth(0).evaluate((s) => [s.min, s.max, s.value]), ['1', '300', '40']);
    assert.deepEqual(await sliders.nth(1).evaluate((s) => [s.min, s.max, s.value]), ['4', '40', '16']);
    for (const text of ['Verzögerung = 40 ms/Bild', 'Bilder pro Sequenz = 16', 'Demonstration Spirale',
                        'Demonstration Raum über Nachbarschaftsbeziehungen']) {
      const label = panel.getByText(text, { exact: true });
      await label.waitFor();
      const box = await label.boundingBox();
      assert.ok(box.x + box.width <= client.x + client.width, text + ' fits the panel');
    }
    assert.match(await page.locator('#ondrava-notice').innerText(), /fotosensibler Epilepsie/);
    const icon = await page.evaluate(() => new Promise((resolve) => {
      const link = document.querySelector('link[rel=icon]');
      if (!link) return resolve('none');
      const image = new Image();
      image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);
      image.onerror = () => resolve('broken');
      image.src = link.href;
    }));
    assert.deepEqual(icon, [32, 32], 'the spiral icon in the tab');
    assert.equal(await windows(page).nth(1).isVisible(), false, 'no video window before the first build');
    await closeChecked(opened);
  });

  test('Tab goes round the controls in their order, then the caption buttons', async () => {
    const opened = await openPage(browser);
    const { page } = opened;
    const focused = () => page.evaluate(() => {
      const e = document.activeElement;
      return e.tagName === 'INPUT' ? 'slider ' + e.min + '-' + e.max : e.textContent;
    });
    const order = [];
    for (let k = 0; k < 12; k++) {
      order.push(await focused());
      await page.keyboard.press('Tab');
    }
    assert.deepEqual(order, ['Variabler Wahrnehmungsraum', 'Flicker Phantome (nur Rauschen)', 'Flicker + Spirale',
                             'Flicker + Stern', 'Speichern', 'Pause', 'Ende', 'slider 1-300', 'slider 4-40', 'Stop',
                             '\u00d7', 'Variabler Wahrnehmungsraum'], 'the controls, then the caption button');
    await closeChecked(opened);
  });

  // The page paints between tasks: a wait cursor set and taken back within
  // one would show nothing, and each change of the root's class restyles
  // the whole page, which a build would then wait for.
  test('the wait cursor shows where a task ends busy; a build within one task leaves the root alone', async () => {
    const opened = await openPage(browser);
    const { page } = opened;
    const states = await page.evaluate(async () => {
      const busy = () => document.documentElement.classList.contains('ondrava-busy');
      const nextTask = () => new Promise((resolve) => setTimeout(resolve, 0));
      _ondrava_busy(1);
      const inTheTask = busy();
      _ondrava_busy(0);
      await nextTask();
      const afterBackWithin = busy();
      _ondrava_busy(1);
      await nextTask();
      const afterEndingBusy = busy();
      _ondrava_busy(0);
      await nextTask();
      return [inTheTask, afterBackWithin, afterEndingBusy, busy()];
    });
    assert.deepEqual(states, [false, false, true, false]);
    await page.evaluate(() => {
      window.rootChanges = 0;
      new MutationObserver((changes) => { window.rootChanges += changes.length; })
        .observe(document.documentElement, { attributes: true });
    });
    await button(page, 'Flicker + Stern').click();
    await waitUntil(page, () => window.ondravaWatch.presents > 0);
    assert.equal(await page.evaluate(() => window.rootChanges), 0);
    await closeChecked(opened);
  });
});

// The rules every window follows, as the page carries them out.
describe('rules', () => {
  test('a caption too wide for its button is condensed just to fit, never below 60 %', async () => {
    // A font twice the size the panel was laid out for: short captions fit,
    // some fit condensed, the longest do not fit even at 60 %.
    const opened = await openPage(browser, { init: () => document.addEventListener('DOMContentLoaded', () => {
      const style = document.createElement('style');
      style.textContent = '#ondrava-screen { font-size: 22px !important; }';
      document.head.appendChild(style);
    }) });
    const { page } = opened;
    const captions = await windows(page).nth(0).locator('.ondrava-button').evaluateAll((buttons) =>
      buttons.map((element) => {
        const text = element.firstChild;
        const shown = text.getBoundingClientRect().width;
        const condensing = text.style.transform;
        text.style.transform = '';
        const natural = text.getBoundingClientRect().width;
        text.style.transform = condensing;
        return { caption: text.textContent, room: element.getBoundingClientRect().width - 14, shown, natural };
      }));
    const counts = { whole: 0, condensed: 0, narrowest: 0 };
    for (const c of captions) {
      if (c.natural <= c.room) {
        assert.equal(c.shown, c.natural, c.caption + ': fits, and is shown whole');
        counts.whole++;
        continue;
      }
      counts[c.natural * 0.6 > c.room ? 'narrowest' : 'condensed']++;
      assert.ok(c.shown >= c.natural * 0.6 - 0.5, c.caption + ': no narrower than 60 %');
      assert.ok(c.shown <= c.room + 0.5 || c.shown <= c.natural * 0.6 + 0.5, c.caption + ': fits, or is at 60 %');
      assert.ok(c.shown > c.room - c.natural * 0.02 - 1 || c.shown <= c.natural * 0.6 + 0.5,
                c.caption + ': condensed no further than a step past what fits');
    }
    assert.ok(counts.whole && counts.condensed && counts.narrowest, JSON.stringify(counts));
    await closeChecked(opened);
  });

  test('Return and Space press a focused button once, however long they are held', async () => {
    const opened = await openPage(browser);
    const { page } = opened;
    const stop = button(page, 'Stop');
    await stop.evaluate((element) => {
      window.clicks = 0;
      element.addEventListener('click', () => { window.clicks++; });
    });
    for (const key of ['Enter', ' ']) {
      for (const repeats of [0, 5]) {
        await stop.focus();
        await page.evaluate(() => { window.clicks = 0; });
        for (let k = 0; k <= repeats; k++) await page.keyboard.down(key);
        await page.keyboard.up(key);
        assert.equal(await page.evaluate(() => window.clicks), 1, JSON.stringify(key) + ' with ' + repeats + ' repeats');
      }
    }
    await closeChecked(opened);
  });

  test('the right and middle buttons do nothing on a slider; the left one moves it', async () => {
    const opened = await openPage(browser);
    const { page } = opened;
    const slider = windows(page).nth(0).locator('input[type=range]').nth(0);
    const box = await slider.boundingBox();
    const at = { x: box.x + box.width * 0.9, y: box.y + box.height / 2 };
    for (const which of ['right', 'middle']) {
      await page.mouse.move(at.x, at.y);
      await page.mouse.down({ button: which });
      await page.mouse.move(at.x - box.width * 0.5, at.y);
      await page.mouse.up({ button: which });
      assert.equal(await slider.inputValue(), '40', which);
    }
    await page.keyboard.press('Escape');
    await page.mouse.click(at.x, at.y);
    await waitUntil(page, () => document.querySelector('input[type=range]').value !== '40');
    await closeChecked(opened);
  });
});

describe('opening', () => {
  test('the notice is painted before the program starts; the hall\'s script waits for the hall', async () => {
    // The page's own clock: paint timing is the browser's.
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    await context.addInitScript(() => {
      const instantiate = WebAssembly.instantiate;
      WebAssembly.instantiate = function (...args) {
        window.ondravaInstantiated ??= performance.now();
        return instantiate.apply(this, args);
      };
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(pathToFileURL(pageFile).href);
    await button(page, 'Ende').waitFor();
    const [painted, started, hallRan] = await page.evaluate(() => [
      performance.getEntriesByName('first-contentful-paint')[0]?.startTime, window.ondravaInstantiated,
      typeof window.OndravaHall.lead === 'function']);
    assert.ok(painted <= started, 'first paint at ' + painted + ' ms, the program at ' + started + ' ms');
    assert.equal(hallRan, false, 'the hall\'s script ran before the hall was asked for');
    await button(page, 'Hörsaal leiten').click();
    await page.locator('#ondrava-hall-ask').waitFor();  // from disk, no broker to try: it asks for one
    await context.close();
    assert.deepEqual(errors, []);
  });

  // Opens `file` (with `init` run first, a script's text) and gives the
  // page's one message, once the page has shown it: the program started
  // not, the hall's bar is gone, and every error was the page's own report.
  async function failedOpening(file, init) {
    const context = await browser.newContext();
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    const unhandled = [];
    page.on('pageerror', (error) => unhandled.push(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error' && !message.text().startsWith('Ondrava:')) unhandled.push(message.text());
    });
    await page.goto(pathToFileURL(file).href);
    const shown = page.getByRole('alert');
    await shown.waitFor();
    const text = await shown.innerText();
    assert.equal(await shown.count(), 1, 'one message');
    assert.equal(await page.locator('.ondrava-window, #ondrava-hall').count(), 0, 'no window and no hall');
    assert.match(await page.locator('#ondrava-notice').innerText(), /fotosensibler Epilepsie/);
    await context.close();
    assert.deepEqual(unhandled, [], 'errors nobody handled');
    return text;
  }

  test('a file cut short or changed says which and what to do, and blames no browser', async () => {
    const damaged = damagedPages(pageFile);
    try {
      for (const { what, file, shows } of damaged.pages) assert.match(await failedOpening(file), shows, what);
    } finally {
      damaged.remove();
    }
  });

  test('a browser that lacks what the page needs, and a program that fails as it starts, say so', async () => {
    for (const { what, init, shows } of [...kLackingBrowsers, { what: 'a failing start', ...kFailingStart }]) {
      assert.equal(await failedOpening(pageFile, init), shows, what);
    }
  });

  test('a damaged hall\'s part leaves the program running and the bar says why', async () => {
    const damaged = damagedPages(pageFile);
    try {
      const context = await browser.newContext();
      const page = await context.newPage();
      const unhandled = [];
      page.on('pageerror', (error) => unhandled.push(error.message));
      await page.goto(pathToFileURL(damaged.hall).href);
      await button(page, 'Hörsaal leiten').click();
      const said = page.locator('#ondrava-hall [role=alert]');
      await said.waitFor();
      assert.match(await said.innerText(), kHallDamaged);
      assert.equal(await button(page, 'Hörsaal leiten').count(), 0, 'the bar has no button that does nothing');
      await button(page, 'Variabler Wahrnehmungsraum').click();
      await waitUntil(page, () => document.querySelectorAll('.ondrava-window:not([hidden])').length === 2);
      await context.close();
      assert.deepEqual(unhandled, []);
    } finally {
      damaged.remove();
    }
  });
});

describe('playback', () => {
  test('each animation shows the native frames of the moment on the clock', async () => {
    for (const [caption, animation] of kAnimations) {
      const files = nativeFiles(animation, 200, 200, 16);
      const opened = await openPage(browser);
      const { page } = opened;
      await page.clock.pauseAt(momentOf(5));
      await button(page, caption).click();
      const video = windows(page).nth(1);
      assert.ok(await video.isVisible(), caption + ': the video window');
      await assertShows(page, files, animation, 5, caption);
      // The frame changes at the first animation frame after its boundary
      // (at the boundary itself the exact formula still gives the one before).
      await page.clock.runFor(50);
      await assertShows(page, files, animation, 6, caption + ', 40 ms later');
      await page.clock.runFor(40 * 11);
      await assertShows(page, files, animation, 1, caption + ', round the loop');
      await closeChecked(opened);
    }
  });

  test('the delay slider is live, Pause holds the frame, Stop hides the window, Ende ends', async () => {
    const files = nativeFiles('spirale', 200, 200, 16);
    const opened = await openPage(browser);
    const { page } = opened;
    // From here to 20 ms later no frame of 44 ms begins: 36 001 022 ms of the
    // day are 818 205 frames and 2 ms.
    await page.clock.pauseAt(kMorning + 1022);
    await button(page, 'Variabler Wahrnehmungsraum').click();
    const slider = windows(page).nth(0).locator('input[type=range]').nth(0);
    await slider.focus();
    // Two steps of the arrow key and one of Page Up: 40 + 1 + 1 + 2 ms.
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('PageUp');
    await page.getByText('Verzögerung = 44 ms/Bild', { exact: true }).waitFor();
    await page.clock.runFor(20);
    await assertShows(page, files, 'spirale', 818205 % 16, 'at 44 ms a frame');

    await button(page, 'Pause').click();
    const held = await canvasPixels(page);
    await page.clock.runFor(44 * 3);
    assert.ok((await canvasPixels(page)).bits === held.bits, 'Pause holds the frame');

    await button(page, 'Stop').click();
    assert.equal(await windows(page).nth(1).isVisible(), false, 'Stop hides the video window');

    await button(page, 'Ende').click();
    await page.locator('#ondrava-ended').waitFor();
    assert.equal(await page.locator('.ondrava-window:not([hidden])').count(), 0, 'no window after Ende');
    await closeChecked(opened);
  });

  test('a resize and a device scale of 2 build the frames at the device pixels', async () => {
    for (const scale of [1, 2]) {
      const side = 200 * scale;
      const opened = await openPage(browser, { deviceScaleFactor: scale });
      const { page } = opened;
      await page.clock.pauseAt(momentOf(3));
      await button(page, 'Variabler Wahrnehmungsraum').click();
      const video = windows(page).nth(1);
      // The program's 200 × 200 is a normal size in CSS pixels; the frames
      // are built at its device pixels.
      const canvasBox = await page.locator('canvas').boundingBox();
      assert.deepEqual([canvasBox.width, canvasBox.height], [200, 200], 'CSS pixels');
      await assertShows(page, nativeFiles('spirale', side, side, 16), 'spirale', 3, 'at scale ' + scale);
      // Dragging the corner by 100 × 50 CSS pixels.
      const grip = await video.locator('.ondrava-grip').boundingBox();
      await page.mouse.move(grip.x + 7, grip.y + 7);
      await page.mouse.down();
      await page.mouse.move(grip.x + 107, grip.y + 57, { steps: 4 });
      await page.mouse.up();
      const [width, height] = [(200 + 100) * scale, (200 + 50) * scale];
      await waitUntil(page, (w) => document.querySelector('canvas').width === w, width);
      await assertShows(page, nativeFiles('spirale', width, height, 16), 'spirale', 3,
                        'resized, at scale ' + scale);
      await closeChecked(opened);
    }
  });

  test('keyboard alone; F11 fills the screen and back; a character key closes the video window', async () => {
    const opened = await openPage(browser);
    const { page } = opened;
    for (let k = 0; k < 3; k++) await page.keyboard.press('Tab');
    await page.keyboard.press('Space');  // "Flicker + Stern"
    const video = windows(page).nth(1);
    await waitUntil(page, () => document.querySelector('canvas') !== null);
    assert.ok(await video.isVisible());
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Flicker + Stern',
                 'the keyboard stays with the panel');
    await page.locator('canvas').click();
    await page.keyboard.press('F11');
    await waitUntil(page, () => document.querySelector('canvas').width === innerWidth);
    await page.keyboard.press('F11');
    await waitUntil(page, () => document.querySelector('canvas').width === 200);
    // Long enough after the last click that the first press is no double click.
    await page.clock.fastForward(1000);
    await page.locator('canvas').dblclick();
    await waitUntil(page, () => document.querySelector('canvas').width === innerWidth - 2);
    await page.locator('canvas').click();
    await waitUntil(page, () => document.querySelector('canvas').width === 200);
    await page.keyboard.press('q');
    assert.equal(await video.isVisible(), false, 'a character closes the video window');
    assert.ok(await windows(page).nth(0).isVisible(), 'the panel stays');
    // Closed in full screen, it leaves full screen, and comes back as it was.
    await button(page, 'Flicker + Stern').click();
    await page.locator('canvas').click();
    await page.keyboard.press('F11');
    await waitUntil(page, () => document.querySelector('canvas').width === innerWidth);
    await page.keyboard.press('q');
    assert.equal(await video.isVisible(), false, 'a character closes the full-screen window');
    await button(page, 'Flicker + Stern').click();
    await waitUntil(page, () => document.querySelector('canvas').width === 200);
    assert.equal(await video.evaluate((box) => box.classList.contains('ondrava-full')), false,
                 'back out of full screen');
    await closeChecked(opened);
  });


  test('on a phone: the video window comes into view as large as the screen, and taps work as clicks', async () => {
    // 375 CSS pixels across at twice the density: the panel's 286 leave too
    // little beside it, so the video window covers it, the page's width wide.
    const opened = await openPage(browser, { viewport: { width: 375, height: 667 }, deviceScaleFactor: 2,
                                             hasTouch: true, isMobile: true });
    const { page } = opened;
    await button(page, 'Variabler Wahrnehmungsraum').tap();
    const video = windows(page).nth(1);
    await waitUntil(page, () => document.querySelector('canvas') !== null);
    const videoBox = await video.boundingBox();
    assert.deepEqual([videoBox.x, videoBox.width], [0, 375], 'the page\'s width');
    assert.ok(videoBox.y >= 0 && videoBox.y + videoBox.height <= 667, 'wholly in view');
    assert.equal(await page.evaluate(() => document.querySelector('canvas').width), 746, 'device pixels');
    // A double tap fills the browser's window, a tap restores it.
    const canvas = page.locator('canvas');
    await page.clock.fastForward(1000);
    await canvas.tap();
    await canvas.tap();
    await waitUntil(page, () => document.querySelector('canvas').width === Math.round((innerWidth - 2) * 2));
    await page.clock.fastForward(1000);
    await page.locator('canvas').tap();
    await waitUntil(page, () => document.querySelector('canvas').width === 746);
    // A tap on the panel's part in view brings it to the front again, and
    // its controls under the video window can be tapped.
    const panel = windows(page).nth(0);
    const panelBox = await panel.boundingBox();
    await panel.tap({ position: { x: panelBox.width - 4, y: panelBox.height - 4 } });
    await button(page, 'Stop').tap();
    assert.equal(await video.isVisible(), false, 'Stop, from under the video window');
    await closeChecked(opened);
  });
});

describe('awake', () => {
  // The browser's wake lock, recorded: the page's calls, and the lock's loss when the page is hidden.
  function recordWakeLock() {
    window.wakeCalls = [];
    const wakeLock = {
      request(type) {
        window.wakeCalls.push('request ' + type);
        const lock = new EventTarget();
        lock.released = false;
        lock.release = () => {
          if (!lock.released) {
            lock.released = true;
            window.wakeCalls.push('release');
            lock.dispatchEvent(new Event('release'));
          }
          return Promise.resolve();
        };
        window.lastLock = lock;
        return Promise.resolve(lock);
      },
    };
    Object.defineProperty(navigator, 'wakeLock', { value: wakeLock, configurable: true });
  }
  const calls = (page) => page.evaluate(() => window.wakeCalls);
  const hidden = (page, isHidden) => page.evaluate((hide) => {
    Object.defineProperty(document, 'visibilityState', { value: hide ? 'hidden' : 'visible', configurable: true });
    if (hide && window.lastLock && !window.lastLock.released) {
      window.lastLock.released = true;  // the browser lets the lock go
      window.lastLock.dispatchEvent(new Event('release'));
    }
    document.dispatchEvent(new Event('visibilitychange'));
  }, isHidden);

  test('the screen stays awake while an animation plays, asked again when the page is shown, and only then', async () => {
    const opened = await openPage(browser, { init: recordWakeLock });
    const { page } = opened;
    const expected = [];
    const then = async (...more) => {
      expected.push(...more);
      await waitUntil(page, (n) => window.wakeCalls.length >= n, expected.length);
      assert.deepEqual(await calls(page), expected);
    };
    await button(page, 'Variabler Wahrnehmungsraum').click();
    await then('request screen');
    await button(page, 'Pause').click();
    await then('release');
    await button(page, 'Flicker + Spirale').click();
    await then('request screen');
    await hidden(page, true);
    await then();  // hidden: the lock is gone, and not asked for
    await hidden(page, false);
    await then('request screen');
    await button(page, 'Stop').click();
    await then('release');
    await hidden(page, true);
    await hidden(page, false);
    await then();  // shown again while nothing plays: nothing asked
    await button(page, 'Flicker + Stern').click();
    await then('request screen');
    await button(page, 'Ende').click();
    await then('release');
    await closeChecked(opened);
  });

  test('without a wake lock (plain http) or with one refused, the animations play as before', async () => {
    const spiral = nativeFiles('spirale', 200, 200, 16);
    for (const init of [() => { Object.defineProperty(navigator, 'wakeLock', { value: undefined, configurable: true }); },
                        () => { Object.defineProperty(navigator, 'wakeLock', { value: { request: () => Promise.reject(new DOMException('refused', 'NotAllowedError')) }, configurable: true }); }]) {
      const opened = await openPage(browser, { init });
      const { page } = opened;
      await page.clock.pauseAt(momentOf(5));
      await button(page, 'Variabler Wahrnehmungsraum').click();
      await assertShows(page, spiral, 'spirale', 5, 'the frame of the moment');
      await page.clock.runFor(50);
      await assertShows(page, spiral, 'spirale', 6, '40 ms later');
      await button(page, 'Pause').click();
      await button(page, 'Flicker + Spirale').click();
      await button(page, 'Ende').click();
      await closeChecked(opened);
    }
  });
});

describe('saving', () => {
  // Answers the prompts with `names` in turn (null: cancels), and records the alerts.
  function answer(page, names) {
    const alerts = [];
    page.on('dialog', async (dialog) => {
      if (dialog.type() !== 'prompt') {
        alerts.push(dialog.message());
        await dialog.accept();
        return;
      }
      const name = names.shift();
      if (name === null) await dialog.dismiss();
      else await dialog.accept(name);
    });
    return alerts;
  }

  test('the frames as one zip and the loop as one GIF, byte for byte the native files', async () => {
    const files = nativeFiles('spirale', 200, 200, 16);
    const opened = await openPage(browser);
    const { page } = opened;
    await button(page, 'Variabler Wahrnehmungsraum').click();
    const alerts = answer(page, ['bilder', 'schleife.gif']);
    const [zip] = await Promise.all([page.waitForEvent('download'), button(page, 'Speichern').click()]);
    assert.equal(zip.suggestedFilename(), 'bilder.zip');
    const zipBytes = await streamBytes(zip);
    assert.equal(zipTest(zipBytes), 'None', 'every entry inflates to its size and CRC (Python\'s zipfile)');
    const entries = unzipSync(new Uint8Array(zipBytes));
    assert.deepEqual(Object.keys(entries).sort(), [...Array(16).keys()].map((k) => frameName('bilder', k)));
    for (let k = 0; k < 16; k++) {
      assert.ok(Buffer.from(entries[frameName('bilder', k)]).equals(files.get(frameName('spirale', k))),
                'frame ' + (k + 1));
    }
    const [gif] = await Promise.all([page.waitForEvent('download'), button(page, 'Speichern').click()]);
    assert.equal(gif.suggestedFilename(), 'schleife.gif');
    assert.ok((await streamBytes(gif)).equals(files.get('spirale.gif')), 'the GIF');
    assert.deepEqual(alerts, []);
    await closeChecked(opened);
  });

  test('a cancel and a name that is no file name save nothing', async () => {
    const opened = await openPage(browser);
    const { page } = opened;
    let downloads = 0;
    page.on('download', () => { downloads++; });
    const names = [null, 'a/b', '..\\b.bmp', 'CON.bmp', 'x:y'];
    const alerts = answer(page, [...names]);
    await button(page, 'Speichern').click();
    await button(page, 'Flicker + Spirale').click();
    for (let k = 0; k < names.length; k++) await button(page, 'Speichern').click();
    assert.deepEqual(alerts, ['Bitte zuerst eine Animation auswählen',
                              ...Array(5).fill('Speichern nicht erfolgreich')]);
    assert.equal(downloads, 0);
    await closeChecked(opened);
  });

  test('the ending is read without regard to case, name.zip names the zip, a name too long is refused', async () => {
    const files = nativeFiles('spirale', 200, 200, 4);
    const opened = await openPage(browser);
    const { page } = opened;
    await windows(page).nth(0).locator('input[type=range]').nth(1).focus();
    await page.keyboard.press('Home');
    await button(page, 'Variabler Wahrnehmungsraum').click();
    const prompts = [];
    const alerts = [];
    const names = ['x.GIF', 'Y.BMP', 'bilder.zip', 'l'.repeat(249), 'l'.repeat(250)];
    page.on('dialog', async (dialog) => {
      if (dialog.type() === 'prompt') {
        prompts.push(dialog.message());
        await dialog.accept(names.shift());
      } else {
        alerts.push(dialog.message());
        await dialog.accept();
      }
    });
    const saved = async () => {
      const [download] = await Promise.all([page.waitForEvent('download'), button(page, 'Speichern').click()]);
      return { name: download.suggestedFilename(), bytes: await streamBytes(download) };
    };
    const gif = await saved();
    assert.equal(gif.name, 'x.gif');
    assert.ok(gif.bytes.equals(files.get('spirale.gif')), 'x.GIF is the GIF');
    const entriesOf = (zip) => Object.keys(unzipSync(new Uint8Array(zip.bytes))).sort();
    const upper = await saved();
    assert.equal(upper.name, 'Y.zip');
    assert.deepEqual(entriesOf(upper), [0, 1, 2, 3].map((k) => frameName('Y', k)), 'Y.BMP is the BMP files');
    const zip = await saved();
    assert.equal(zip.name, 'bilder.zip');
    assert.deepEqual(entriesOf(zip), [0, 1, 2, 3].map((k) => frameName('bilder', k)));
    const longest = await saved();
    assert.equal(entriesOf(longest)[0].length, 255, 'entries of 255 bytes');
    await button(page, 'Speichern').click();
    assert.deepEqual(alerts, ['Speichern nicht erfolgreich'], 'one byte more is refused');
    assert.match(prompts[0], /Bitmap \(\*\.bmp\), GIF-Animation \(\*\.gif\)/, 'the types of the request');
    await closeChecked(opened);
  });

  // 40 frames of 3840 × 2160: a save of a second or more here, long enough for the box.
  test('a long save shows its progress in a modal box, holds playback, and Abbrechen downloads nothing', async () => {
    const opened = await openPage(browser, { viewport: { width: 1400, height: 900 } });
    const { page } = opened;
    let downloads = 0;
    page.on('download', () => { downloads++; });
    const alerts = answer(page, ['gross.bmp', 'gross.bmp']);
    await windows(page).nth(0).locator('input[type=range]').nth(1).focus();
    await page.keyboard.press('End');
    await page.evaluate(() => {
      const video = Array.from(OndravaPage.forms.values())[1];
      _ondrava_form_set_css(video.id, OndravaCodes.PageFormValue.clientWidth, 3840);
      _ondrava_form_set_css(video.id, OndravaCodes.PageFormValue.clientHeight, 2160);
    });
    // The video window covers the panel: its buttons are clicked as a script clicks them.
    await button(page, 'Flicker + Stern').dispatchEvent('click');
    await waitUntil(page, () => window.ondravaWatch.presents > 0);
    const box = page.locator('#ondrava-progress');
    await button(page, 'Speichern').dispatchEvent('click');
    // From the first piece on, before the box shows, a cover takes every press.
    assert.ok(await page.evaluate(() => {
      const panel = document.querySelector('.ondrava-window').getBoundingClientRect();
      return !!document.elementFromPoint(panel.left + 20, panel.top + 40).closest('#ondrava-progress');
    }), 'covered from the start');
    await box.waitFor({ state: 'visible' });
    await waitUntil(page, () => /^Bild ([2-9]|[1-3]\d) von 40$/.test(
      document.getElementById('ondrava-progress-text').textContent));
    const shown = await page.evaluate(() => {
      const bar = document.getElementById('ondrava-progress-bar');
      const panel = document.querySelector('.ondrava-window').getBoundingClientRect();
      const under = document.elementFromPoint(panel.left + 20, panel.top + 40);
      return { name: document.getElementById('ondrava-progress-name').textContent, max: bar.max, value: bar.value,
               puts: window.ondravaWatch.presents, covered: !!under.closest('#ondrava-progress'),
               focus: document.activeElement.textContent };
    });
    assert.equal(shown.name, 'gross.bmp');
    assert.equal(shown.max, 40);
    assert.ok(shown.value >= 1 && shown.value < 40, 'the bar at the files written: ' + shown.value);
    assert.ok(shown.covered, 'the box covers the page: nothing under it takes a press');
    assert.equal(shown.focus, 'Abbrechen');
    assert.deepEqual(await page.getByRole('dialog', { name: 'gross.bmp' }).count(), 1);
    await page.evaluate(() => {
      const cover = document.getElementById('ondrava-progress');
      new MutationObserver(() => { if (cover.hidden && window.ondravaWatch.presentsAtClose === undefined) window.ondravaWatch.presentsAtClose = window.ondravaWatch.presents; })
        .observe(cover, { attributes: true });
    });
    await page.getByRole('button', { name: 'Abbrechen' }).click();
    await box.waitFor({ state: 'hidden' });
    assert.equal(await page.evaluate(() => document.activeElement.type + ' ' + document.activeElement.max), 'range 40',
                 'the keyboard back on the control that had it before the save');
    assert.equal(await page.evaluate(() => window.ondravaWatch.presentsAtClose), shown.puts, 'no frame shown while saving');
    await waitUntil(page, (before) => window.ondravaWatch.presents > before, shown.puts);
    assert.equal(downloads, 0, 'a cancelled save downloads nothing');
    // Done to its end, the same save is one zip of 40 files.
    const [zip] = await Promise.all([page.waitForEvent('download'), button(page, 'Speichern').dispatchEvent('click')]);
    assert.equal(zip.suggestedFilename(), 'gross.zip');
    const bytes = await streamBytes(zip);
    assert.equal(zipTest(bytes), 'None');
    const entries = unzipSync(new Uint8Array(bytes));
    assert.equal(Object.keys(entries).length, 40);
    assert.equal(entries[frameName('gross', 39)].length, 54 + 3840 * 2160 * 4);
    assert.equal(await box.isHidden(), true);
    assert.deepEqual(alerts, []);
    await closeChecked(opened);
  });
});

// Python's own check of a zip: the name of the first bad entry, or None.
function zipTest(bytes) {
  const folder = mkdtempSync(join(tmpdir(), 'ondrava-zip-'));
  try {
    writeFileSync(join(folder, 'x.zip'), bytes);
    return execFileSync('python3', ['-c', 'import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).testzip())',
                                    join(folder, 'x.zip')], { encoding: 'utf8' }).trim();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

async function streamBytes(download) {
  const chunks = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk);
  return Buffer.concat(chunks);
}
