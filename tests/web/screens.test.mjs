// The page on the screens its users hold: phones, tablets, laptops zoomed,
// wide monitors; where the boxes go, how large the picture is, what can be
// reached, and what assistive technology is told. Chromium, driven by
// playwright-core, the page opened from disk with every request refused.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { bmpPixels, button, canvasPixels, frameName, kMorning, launch, nativeFiles, openPage, waitUntil,
  wholeInView, windows } from './support.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => { await browser.close(); });

const kAnimations = [['Variabler Wahrnehmungsraum', 'spirale'], ['Flicker Phantome (nur Rauschen)', 'flicker'],
                     ['Flicker + Spirale', 'spirnoise'], ['Flicker + Stern', 'starnoise']];

const kScreens = [
  { name: 'phone 320 × 480', width: 320, height: 480, scale: 1, touch: true },
  { name: 'phone 375 × 667 @2', width: 375, height: 667, scale: 2, touch: true },
  { name: 'phone 390 × 844 @3', width: 390, height: 844, scale: 3, touch: true },
  { name: 'phone landscape 844 × 390 @3', width: 844, height: 390, scale: 3, touch: true },
  { name: 'tablet 768 × 1024 @2', width: 768, height: 1024, scale: 2, touch: true },
  { name: 'tablet landscape 1024 × 768 @2', width: 1024, height: 768, scale: 2, touch: true },
  { name: 'laptop at 200 % 640 × 400 @2', width: 640, height: 400, scale: 2, touch: false },
  { name: 'low window 1280 × 450', width: 1280, height: 450, scale: 1, touch: false },
  { name: 'laptop at 125 % 1280 × 800 @1.25', width: 1280, height: 800, scale: 1.25, touch: false },
  { name: 'monitor 2560 × 1440 @2', width: 2560, height: 1440, scale: 2, touch: false },
];

function open(screen) {
  return openPage(browser, { viewport: { width: screen.width, height: screen.height },
                             deviceScaleFactor: screen.scale, hasTouch: screen.touch, isMobile: screen.touch });
}

function press(screen, locator, options = {}) {
  return screen.touch ? locator.tap(options) : locator.click(options);
}

async function closeChecked(opened) {
  await opened.context.close();
  assert.deepEqual(opened.errors, [], 'errors in the page');
  assert.deepEqual(opened.refused, [], 'requests that left the page');
}

// Four frames a loop, so that large pictures build and compare quickly.
async function fourFrames(page) {
  const slider = windows(page).nth(0).locator('input[type=range]').nth(1);
  await slider.focus();
  await page.keyboard.press('Home');
  await page.getByText('Bilder pro Sequenz = 4', { exact: true }).waitFor();
}

// A point of `box` in the visible page where the box itself is hit, and
// no control near enough for a touch to be taken for it, or null.
async function uncoveredPoint(locator) {
  return locator.evaluate((element) => {
    const box = element.getBoundingClientRect();
    const view = window.visualViewport;
    const free = (x, y) => {
      const hit = document.elementFromPoint(x, y);
      return hit && element.contains(hit) && !hit.closest('button, input');
    };
    for (let y = Math.max(box.top, 0) + 3; y < Math.min(box.bottom, view.height); y += 8) {
      for (let x = Math.max(box.left, 0) + 3; x < Math.min(box.right, view.width); x += 8) {
        let clear = true;
        for (let dy = -32; dy <= 32 && clear; dy += 8) {
          for (let dx = -32; dx <= 32 && clear; dx += 8) clear = free(x + dx, y + dy);
        }
        if (clear) return { x: x - box.left, y: y - box.top };
      }
    }
    return null;
  });
}

// Brings the panel to the front by a press on a part of it that nothing
// covers, scrolled to where the part in view has none.
async function raise(screen, panel) {
  let point = await uncoveredPoint(panel);
  if (!point) {
    await panel.locator('button').last().scrollIntoViewIfNeeded();
    point = await uncoveredPoint(panel);
  }
  assert.ok(point, 'a part of the panel in reach');
  await press(screen, panel, { position: point });
}

// The caption's × can be scrolled to and pressed: nothing covers it.
async function closeReachable(box) {
  const close = box.locator('.ondrava-caption-button').last();
  await close.scrollIntoViewIfNeeded();
  await close.click({ trial: true, timeout: 5000 });
  return close;
}

describe('screens', () => {
  for (const [index, screen] of kScreens.entries()) {
    test(screen.name + ': each animation wholly in view at the device pixels; every control in reach', async () => {
      // One page, each animation in turn, a different one first on each
      // screen: the first is a fresh program's first build, and the spiral's
      // frames are the same whatever came before, so those two are compared
      // with the native frames pixel for pixel.
      const order = [...kAnimations.slice(index % 4), ...kAnimations.slice(0, index % 4)];
      const opened = await open(screen);
      const { page } = opened;
      await fourFrames(page);
      await page.clock.pauseAt(kMorning + 2 * 40 + 7);
      const video = windows(page).nth(1);
      const panel = windows(page).nth(0);
      for (const [k, [caption, animation]] of order.entries()) {
        // Where the video window covers the panel, a press on the panel's
        // part in view brings it to the front first.
        if (k > 0) await raise(screen, panel);
        await press(screen, button(page, caption));
        await page.getByRole('img', { name: caption }).waitFor();
        assert.ok(await wholeInView(video), caption + ': the video window wholly in view');
        const client = await video.locator('.ondrava-client').boundingBox();
        const shown = await canvasPixels(page);
        assert.equal(shown.width, Math.round(client.width * screen.scale), caption + ': device pixels across');
        assert.equal(shown.height, Math.round(client.height * screen.scale), caption + ': device pixels down');
        assert.ok(Math.min(client.width, client.height) >= 150, caption + ': at least 150 CSS pixels');
        if (Math.min(screen.width, screen.height) < 500) {
          assert.ok(client.width >= 0.6 * Math.min(screen.width, screen.height), caption + ': large on a phone');
        }
        if (k === 0 || animation === 'spirale') {
          const files = nativeFiles(animation, shown.width, shown.height, 4);
          assert.ok(shown.bits === bmpPixels(files.get(frameName(animation, 2))).bits,
                    caption + ': the native frame of the moment');
        }
        // The README's picture of the page on a phone.
        if (process.env.ONDRAVA_SCREENSHOTS && screen.width === 375 && animation === 'spirale') {
          await page.screenshot({ path: process.env.ONDRAVA_SCREENSHOTS + '/phone.png' });
        }
      }
      // The panel, brought to the front by a press on a part of it in view,
      // has every control in reach.
      await raise(screen, panel);
      // Scrolled to, nothing over it: a tap or a click would reach it.
      for (const control of await panel.locator('button, input').all()) {
        await press(screen, control, { trial: true, timeout: 5000 });
      }
      await closeReachable(video);
      await closeChecked(opened);
    });
  }
});

describe('windows', () => {
  test('a change of the device pixel ratio alone rebuilds the frames at the new device pixels', async () => {
    const opened = await openPage(browser);
    const { page } = opened;
    await page.clock.pauseAt(kMorning + 3 * 40 + 7);
    await button(page, 'Variabler Wahrnehmungsraum').click();
    await waitUntil(page, () => document.querySelector('canvas') !== null);
    const session = await opened.context.newCDPSession(page);
    for (const ratio of [2, 3, 1.5]) {
      await session.send('Emulation.setDeviceMetricsOverride',
                         { width: 1000, height: 700, deviceScaleFactor: ratio, mobile: false });
      const side = Math.round(200 * ratio);
      // Rebuilt at an animation frame after the change, on the page's clock.
      await page.clock.runFor(100);
      await waitUntil(page, (s) => document.querySelector('canvas').width === s, side);
      // Some frame of the loop at the new size (which one, the clock tests show).
      await page.clock.runFor(50);
      const shown = await canvasPixels(page);
      const files = nativeFiles('spirale', side, side, 16);
      const frames = [...Array(16).keys()].map((k) => bmpPixels(files.get(frameName('spirale', k))).bits);
      assert.ok(frames.includes(shown.bits), 'a native frame at ratio ' + ratio);
    }
    await closeChecked(opened);
  });

  test('drags past every edge, and a browser shrunk to 320 px, leave the × in reach', async () => {
    const opened = await openPage(browser, { viewport: { width: 1200, height: 800 } });
    const { page } = opened;
    await button(page, 'Flicker + Stern').click();
    const video = windows(page).nth(1);
    await waitUntil(page, () => document.querySelector('canvas') !== null);
    for (const [dx, dy] of [[-5000, 0], [5000, 0], [0, -5000], [0, 5000], [-5000, 5000]]) {
      const caption = await video.locator('.ondrava-title').boundingBox();
      await page.mouse.move(caption.x + 10, caption.y + 10);
      await page.mouse.down();
      await page.mouse.move(caption.x + 10 + dx, caption.y + 10 + dy, { steps: 5 });
      await page.mouse.up();
      await closeReachable(video);
      const box = await video.locator('.ondrava-caption').boundingBox();
      assert.ok(box.y >= 0 && box.y + box.height <= 800, 'dragged by ' + [dx, dy] + ': the caption in view');
    }
    // Left far to the right, then the browser shrinks.
    const caption = await video.locator('.ondrava-title').boundingBox();
    await page.mouse.move(caption.x + 10, caption.y + 10);
    await page.mouse.down();
    await page.mouse.move(1150, 400, { steps: 5 });
    await page.mouse.up();
    await page.setViewportSize({ width: 320, height: 400 });
    await waitUntil(page, () => {
      const box = document.querySelectorAll('.ondrava-window')[1].getBoundingClientRect();
      return box.right <= document.documentElement.clientWidth;
    });
    await closeReachable(video);
    // The panel, under the video window there, comes to the front at a press.
    const panel = windows(page).nth(0);
    await raise({ touch: false }, panel);
    await closeReachable(panel);
    await closeChecked(opened);
  });

  test('the grip stops where the title and the caption buttons would meet', async () => {
    const opened = await openPage(browser);
    const { page } = opened;
    await button(page, 'Variabler Wahrnehmungsraum').click();
    const video = windows(page).nth(1);
    await waitUntil(page, () => document.querySelector('canvas') !== null);
    const grip = await video.locator('.ondrava-grip').boundingBox();
    const canvas = await page.locator('canvas').boundingBox();
    assert.deepEqual([grip.x + grip.width, grip.y + grip.height], [canvas.x + canvas.width, canvas.y + canvas.height],
                     'the grip at the picture\'s corner');
    await page.mouse.move(grip.x + 7, grip.y + 7);
    await page.mouse.down();
    await page.mouse.move(grip.x - 2000, grip.y - 2000, { steps: 4 });
    await page.mouse.up();
    const title = await video.locator('.ondrava-title').evaluate((element) => {
      const range = document.createRange();
      range.selectNodeContents(element);
      return range.getBoundingClientRect().right;
    });
    const firstButton = await video.locator('.ondrava-caption-button').first().boundingBox();
    assert.ok(title <= firstButton.x, 'the title beside the buttons');
    const box = await video.boundingBox();
    const client = await video.locator('.ondrava-client').boundingBox();
    assert.equal(box.width, client.width + 2, 'no strip beside the picture');
    await waitUntil(page, (w) => document.querySelector('canvas').width === w, Math.round(client.width));
    await closeChecked(opened);
  });

  test('maximised fills the page beside its scrollbars and keeps the place it is restored to', async () => {
    const framed = await launch({ scrollbars: true });
    try {
      // Low enough that the panel makes the page scroll.
      const opened = await openPage(framed, { viewport: { width: 900, height: 400 } });
      const { page } = opened;
      await button(page, 'Variabler Wahrnehmungsraum').click();
      const video = windows(page).nth(1);
      await waitUntil(page, () => document.querySelector('canvas') !== null);
      const before = await video.boundingBox();
      assert.ok(await page.evaluate(() => document.documentElement.clientWidth < innerWidth), 'a scrollbar');
      await video.locator('.ondrava-caption-button[title=Maximieren]').click();
      const width = await page.evaluate(() => document.documentElement.clientWidth);
      await waitUntil(page, (w) => document.querySelectorAll('.ondrava-window')[1].getBoundingClientRect().right === w,
                      width);
      await closeReachable(video);
      // Another animation while maximised, by keyboard on the panel below.
      const choose = async (caption) => {
        await button(page, caption).focus();
        await page.keyboard.press('Enter');
      };
      await choose('Flicker + Spirale');
      await video.locator('.ondrava-caption-button[title=Maximieren]').click();
      const restored = await video.boundingBox();
      assert.deepEqual([restored.x, restored.y], [before.x, before.y], 'restored to its place');
      // And a close while maximised: shown again maximised, restored to its place.
      await video.locator('.ondrava-caption-button[title=Maximieren]').click();
      await video.locator('.ondrava-caption-button[title=Schließen]').click();
      await choose('Flicker Phantome (nur Rauschen)');
      await waitUntil(page, () => document.querySelector('.ondrava-maximized') !== null);
      await video.locator('.ondrava-caption-button[title=Maximieren]').click();
      const reopened = await video.boundingBox();
      assert.deepEqual([reopened.x, reopened.y], [before.x, before.y], 'restored to its place after a close');
      await closeChecked(opened);
    } finally {
      await framed.close();
    }
  });

  test('Esc leaves full screen only; a character key still closes the video window', async () => {
    const opened = await openPage(browser);
    const { page } = opened;
    await button(page, 'Variabler Wahrnehmungsraum').click();
    const video = windows(page).nth(1);
    await waitUntil(page, () => document.querySelector('canvas') !== null);
    await video.locator('.ondrava-caption-button[title=Vollbild]').click();
    await waitUntil(page, () => document.querySelector('.ondrava-full') !== null);
    await page.keyboard.press('Escape');
    await waitUntil(page, () => document.querySelector('.ondrava-full') === null);
    assert.ok(await video.isVisible(), 'the video window stays');
    await waitUntil(page, () => document.querySelector('canvas').width === 200);
    await page.locator('canvas').click();
    await page.keyboard.press('Escape');
    assert.equal(await video.isVisible(), false, 'Esc in a normal window closes it');
    await closeChecked(opened);
  });

  test('viewports from 1 × 1 to 10 000 × 10 000, ratios 0.5 to 4, orientation flips: the windows in reach', async () => {
    const opened = await openPage(browser, { viewport: { width: 375, height: 667 } });
    const { page } = opened;
    await button(page, 'Flicker + Stern').click();
    await waitUntil(page, () => document.querySelector('canvas') !== null);
    const session = await opened.context.newCDPSession(page);
    const sizes = [[1, 1, 1], [10000, 10000, 0.5], [667, 375, 4], [375, 667, 3], [667, 375, 0.5], [375, 667, 2]];
    for (const [width, height, ratio] of sizes) {
      await session.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: true });
    }
    await waitUntil(page, () => document.querySelector('canvas').width === Math.round(
      document.querySelector('.ondrava-client canvas').getBoundingClientRect().width * devicePixelRatio));
    const video = windows(page).nth(1);
    assert.ok(await wholeInView(video), 'the video window in view');
    await closeReachable(video);
    await closeChecked(opened);
  });
});

describe('assistive technology', () => {
  test('sliders named by their labels, the picture by its animation, the windows told apart, the caption buttons by keyboard',
    async () => {
      const opened = await openPage(browser);
      const { page } = opened;
      assert.equal(await page.getByRole('slider', { name: 'Verzögerung = 40 ms/Bild' }).count(), 1);
      assert.equal(await page.getByRole('slider', { name: 'Bilder pro Sequenz = 16' }).count(), 1);
      await button(page, 'Flicker + Spirale').click();
      await page.getByRole('img', { name: 'Flicker + Spirale' }).waitFor();
      assert.equal(await page.getByRole('dialog', { name: 'Ondrava – Bedienfeld' }).count(), 1);
      assert.equal(await page.getByRole('dialog', { name: 'Ondrava – Flicker + Spirale' }).count(), 1);
      await button(page, 'Flicker + Stern').click();
      await page.getByRole('img', { name: 'Flicker + Stern' }).waitFor();
      // Into the video window, and by Tab to its caption buttons.
      await page.locator('canvas').click();
      await page.keyboard.press('Tab');
      await page.keyboard.press('Tab');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.title), 'Schließen');
      await page.keyboard.press('Enter');
      assert.equal(await windows(page).nth(1).isVisible(), false, 'closed by keyboard');
      await closeChecked(opened);
    });
});

describe('faults', () => {
  test('a fault in an animation frame is shown once, and playback goes on', async () => {
    const opened = await openPage(browser);
    const { page } = opened;
    await page.clock.pauseAt(kMorning + 7);
    await button(page, 'Variabler Wahrnehmungsraum').click();
    await waitUntil(page, () => document.querySelector('canvas') !== null);
    const consoleErrors = [];
    page.on('console', (message) => { if (message.type() === 'error') consoleErrors.push(message.text()); });
    await page.evaluate(() => {
      const frame = window._ondrava_web_animation_frame;
      let faults = 2;
      window._ondrava_web_animation_frame = (time) => {
        if (faults-- > 0) throw new WebAssembly.RuntimeError('unreachable');
        return frame(time);
      };
    });
    const before = await canvasPixels(page);
    await page.clock.runFor(200);
    await page.locator('#ondrava-fault').waitFor();
    assert.match(await page.locator('#ondrava-fault').innerText(), /unreachable/);
    assert.ok((await canvasPixels(page)).bits !== before.bits, 'the frames go on');
    assert.equal(consoleErrors.length, 2, 'each fault in the console');
    await closeChecked(opened);
  });
});
