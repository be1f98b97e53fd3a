// The way the page shows its frames, on the page's own clock (none of the
// test's): through WebGL2 where Chromium takes SwiftShader's GPU path
// (--use-angle=swiftshader), through the 2D canvas where its compositing is
// software (its default headless, where WebGL2 would be read back on the
// page's thread), and whichever the address asks for. At every refresh the
// canvas shows the clock's frame: read back from the canvas after each of
// the browser's animation frames and judged by the moments around it (the
// page's step lies between them), at 1 ms a frame, so that each refresh
// brings a new frame. A lost context and a browser without WebGL2 leave the
// frames as exact.
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { fingerprint } from './hall_support.mjs';
import { bmpPixels, button, frameName, kZone, launch, nativeFiles, pageFile, waitUntil, windows } from './support.mjs';
import { kPageWatch } from './watch.mjs';

const kFrames = 15;

// Runs before the page's own scripts, so that its animation frames come
// before the page's in every refresh: each takes the moment before the
// page's step and, in a task after the refresh is rendered, the moment after
// and the picture on show.
const kSampler = `(() => {
  const msOfDay = () => {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 + now.getMilliseconds();
  };
  let sampling = null;
  // Samples for \`seconds\` and at least \`least\` of them, however long those take.
  window.ondravaSample = (seconds, least) => new Promise((resolve) => {
    sampling = { until: performance.now() + seconds * 1000, least, samples: [], resolve };
  });
  const frame = () => {
    requestAnimationFrame(frame);
    const taking = sampling;
    if (!taking) return;
    const before = msOfDay();
    setTimeout(() => {
      const after = msOfDay();
      taking.samples.push({ before, after, hash: ondravaCanvasHash(), shows: ondravaShows() });
      if (performance.now() > taking.until && taking.samples.length >= taking.least && sampling === taking) {
        sampling = null;
        taking.resolve(taking.samples);
      }
    });
  };
  requestAnimationFrame(frame);
})()`;

const kChromiums = {};
before(async () => {
  kChromiums.swiftshader = await launch({ args: ['--use-angle=swiftshader'] });
  kChromiums.standard = await launch();
});
after(async () => {
  for (const browser of Object.values(kChromiums)) await browser.close();
});

async function open(browser, { hash = '', init = '', viewport = { width: 1000, height: 700 }, scale = 1 } = {}) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: scale, timezoneId: kZone });
  await context.addInitScript(kPageWatch);
  await context.addInitScript(kSampler);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(pathToFileURL(pageFile).href + hash);
  await windows(page).first().waitFor();
  return { context, page, errors };
}

// 1 ms a frame and kFrames frames, then the animation: its first build.
async function play(page, caption) {
  const sliders = windows(page).nth(0).locator('input[type=range]');
  await sliders.nth(0).focus();
  await page.keyboard.press('Home');
  await sliders.nth(1).focus();
  await page.keyboard.press('ArrowLeft');
  await page.getByText('Bilder pro Sequenz = ' + kFrames, { exact: true }).waitFor();
  await button(page, caption).click();
  await waitUntil(page, () => window.ondravaWatch.presents > 0);
}

const nativeHashes = new Map();
function hashesOf(animation, side) {
  const key = animation + side;
  if (!nativeHashes.has(key)) {
    const files = nativeFiles(animation, side, side, kFrames);
    nativeHashes.set(key, [...Array(kFrames).keys()].map((k) =>
      fingerprint(bmpPixels(files.get(frameName(animation, k))).bits)));
  }
  return nativeHashes.get(key);
}

// Every sample, over `seconds`, shows the frame of a moment between its two
// readings of the clock, at `side` × `side`; `shows`, the way they were drawn.
async function assertClockFrameAtEachRefresh(page, animation, shows, what, side = 200, seconds = 1.5) {
  const hashes = hashesOf(animation, side);
  const samples = await page.evaluate((s) => window.ondravaSample(s, 5), seconds);
  for (const [k, sample] of samples.entries()) {
    const frames = new Set();
    for (let t = sample.before - 1; t <= sample.after + 1; t++) frames.add(Math.floor(t) % kFrames);
    const shown = hashes.indexOf(sample.hash);
    assert.ok(frames.has(shown), what + ', refresh ' + k + ' of ' + samples.length + ': frame ' + shown +
              ' on show, the clock\'s ' + [...frames] + ' (' + sample.shows + ')');
  }
  assert.deepEqual([...new Set(samples.map((sample) => sample.shows))], [shows], what + ': the way they were shown');
}

describe('present', () => {
  test('at each refresh the clock\'s frame, through WebGL2 and through the 2D canvas', async () => {
    for (const browser of ['swiftshader', 'standard']) {
      for (const shows of ['webgl', '2d']) {
        const opened = await open(kChromiums[browser], { hash: '#darstellung=' + shows });
        await play(opened.page, 'Flicker + Stern');
        await assertClockFrameAtEachRefresh(opened.page, 'starnoise', shows, browser + ', ' + shows);
        await opened.context.close();
        assert.deepEqual(opened.errors, []);
      }
    }
  });

  // A phone's screen, where the two ways cost clearly apart: the choice,
  // once it is made, then a few refreshes (each a large picture to read).
  test('measured: WebGL2 on the GPU path, the 2D canvas where compositing is software', async () => {
    for (const [browser, shows] of [['swiftshader', 'webgl'], ['standard', '2d']]) {
      const opened = await open(kChromiums[browser], { viewport: { width: 412, height: 915 }, scale: 3.5 });
      await play(opened.page, 'Variabler Wahrnehmungsraum');
      const side = await opened.page.evaluate(() => ondravaCanvas().width);
      assert.ok(side > 1000, 'a large picture: ' + side);
      // The choice's presents (two ways, each a few) are over by then;
      // waited for in the page, which the test's asking would keep busy.
      await opened.page.evaluate(() => new Promise((resolve) => {
        const check = () => (window.ondravaWatch.presents >= 30 ? resolve() : setTimeout(check, 50));
        check();
      }));
      await assertClockFrameAtEachRefresh(opened.page, 'spirale', shows, browser + ' by measure', side, 0.3);
      await opened.context.close();
      assert.deepEqual(opened.errors, []);
    }
  });

  test('a lost context shows the frames on the 2D canvas until it is back, then on WebGL2 again', async () => {
    const { context, page, errors } = await open(kChromiums.swiftshader, { hash: '#darstellung=webgl' });
    await play(page, 'Variabler Wahrnehmungsraum');
    await waitUntil(page, () => window.ondravaShows() === 'webgl');
    await page.evaluate(() => {
      window.ondravaLoss = ondravaCanvas().getContext('webgl2').getExtension('WEBGL_lose_context');
      ondravaLoss.loseContext();
    });
    await waitUntil(page, () => window.ondravaShows() === '2d');
    await assertClockFrameAtEachRefresh(page, 'spirale', '2d', 'lost');
    await page.evaluate(() => ondravaLoss.restoreContext());
    await waitUntil(page, () => window.ondravaShows() === 'webgl');
    await assertClockFrameAtEachRefresh(page, 'spirale', 'webgl', 'back');
    await context.close();
    assert.deepEqual(errors, []);
  });

  test('a graphics card without the memory for the frames leaves them to the 2D canvas', async () => {
    const { context, page, errors } = await open(kChromiums.swiftshader, {
      hash: '#darstellung=webgl',
      init: `(() => {
        WebGL2RenderingContext.prototype.getError = function () { return this.OUT_OF_MEMORY; };
      })()`,
    });
    await play(page, 'Variabler Wahrnehmungsraum');
    await assertClockFrameAtEachRefresh(page, 'spirale', '2d', 'no memory');
    await context.close();
    assert.deepEqual(errors, []);
  });

  test('a browser without WebGL2 shows the frames on the 2D canvas', async () => {
    const { context, page, errors } = await open(kChromiums.swiftshader, {
      init: `(() => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
        };
      })()`,
    });
    await play(page, 'Variabler Wahrnehmungsraum');
    await assertClockFrameAtEachRefresh(page, 'spirale', '2d', 'no WebGL2');
    await context.close();
    assert.deepEqual(errors, []);
  });
});
