// Saving in the page, in Debian's Chromium (not a test: it asserts nothing
// and times on a machine that may be busy): 40 frames of 3840 × 2160 of
// "Flicker + Stern", built, then saved as BMP files (one zip) and as one GIF.
// For each: the time from the click to the download (the prompt answered at once), the zip's
// or GIF's size, and from the name's confirmation on the longest gap between
// two animation frames and the tasks longer than 50 ms (the browser's long
// tasks; of the prompt's own task, the part after the answer). Medians of 3.
// Usage: ONDRAVA_PAGE=build-web/panel/OndravaN.html node bench/web/save_bench.mjs
import { pathToFileURL } from 'node:url';
import { button, launch } from '../../tests/web/support.mjs';
import { median } from './page_builds.mjs';

const url = pathToFileURL(process.env.ONDRAVA_PAGE).href;
const browser = await launch();
const context = await browser.newContext({ viewport: { width: 1400, height: 900 }, acceptDownloads: true });
const page = await context.newPage();
await page.goto(url);
const slider = page.locator('input[type=range]').nth(1);
await slider.focus();
await page.keyboard.press('End');  // 40 frames
await page.evaluate(() => {
  const video = Array.from(OndravaPage.forms.values())[1];
  _ondrava_form_set_css(video.id, OndravaCodes.PageFormValue.clientWidth, 3840);  // CSS pixels: device pixels at scale 1
  _ondrava_form_set_css(video.id, OndravaCodes.PageFormValue.clientHeight, 2160);
});
await button(page, 'Flicker + Stern').click();

let name = '';
page.on('dialog', (dialog) => dialog.accept(name));

async function save(typed) {
  name = typed;
  await page.evaluate(() => {
    window.benchLong = [];
    // Tasks from the name's confirmation on: the prompt's own task waits for the answer.
    const prompt = window.prompt;
    window.prompt = function (...args) {
      const answer = prompt.apply(window, args);
      window.benchAnswered = performance.now();
      window.prompt = prompt;
      return answer;
    };
    window.benchGap = 0;
    window.benchObserver = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.startTime + entry.duration > window.benchAnswered + 1) {
          window.benchLong.push(entry.startTime + entry.duration - Math.max(entry.startTime, window.benchAnswered)); 
        }
      }
    });
    window.benchObserver.observe({ type: 'longtask' });
    let last = 0;
    window.benchAnswered = Infinity;
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function () {
      window.benchDelivered = performance.now();
      HTMLAnchorElement.prototype.click = click;
      click.call(this);
    };
    window.benchFrames = true;
    requestAnimationFrame(function frame(now) {
      if (now > window.benchAnswered) window.benchGap = Math.max(window.benchGap, now - Math.max(last, window.benchAnswered));
      last = now;
      if (window.benchFrames) requestAnimationFrame(frame);
    });
  });
  const started = Date.now();
  const [download] = await Promise.all([page.waitForEvent('download'), button(page, 'Speichern').dispatchEvent('click')]);
  const seconds = (Date.now() - started) / 1000;
  let size = 0;
  for await (const chunk of await download.createReadStream()) size += chunk.length;
  const tasks = await page.evaluate(() => {
    window.benchFrames = false;
    window.benchObserver.disconnect();
    return { gap: window.benchGap, long: window.benchLong.length, longest: Math.max(0, ...window.benchLong),
             confirmed: (window.benchDelivered - window.benchAnswered) / 1000 };
  });
  return { seconds, size, ...tasks };
}

for (const [what, typed] of [['BMP (zip)', 'bench.bmp'], ['GIF', 'bench.gif']]) {
  const runs = [];
  for (let k = 0; k < 3; k++) runs.push(await save(typed));
  const m = (key) => median(runs.map((r) => r[key]));
  console.log('40 frames of 3840 × 2160 saved as ' + what + ': ' + m('seconds').toFixed(2) + ' s from the click, ' +
              m('confirmed').toFixed(2) + ' s from the name\'s confirmation, ' +
              (m('size') / 1e6).toFixed(1) + ' MB; longest gap between animation frames ' +
              m('gap').toFixed(0) + ' ms, tasks over 50 ms: ' + m('long') + ' (longest ' +
              m('longest').toFixed(0) + ' ms)');
}
await browser.close();
