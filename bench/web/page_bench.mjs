// The web page's figures, in Debian's Chromium (not a test: it asserts
// nothing and times on a machine that may be busy):
// - the first panel shown after opening the file (medians of 5);
// - 40 frames of 1920 × 1080 built in the page, per animation (medians of 5;
//   build_ratios.mjs sets them beside the native build on one thread);
// - the CPU that all of Chromium's processes take while the spiral plays at
//   800 × 600 and 40 ms a frame, beside the floor: the same Chromium showing
//   16 prepared RGBA frames of that size through a page that only puts the
//   frame of each boundary.
// Usage: ONDRAVA_PAGE=build-web/panel/OndravaN.html node bench/web/page_bench.mjs
// (ONDRAVA_BENCH_SECONDS: how long each playback is measured, 20 s by default)
import { readFileSync, readdirSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { button, launch } from '../../tests/web/support.mjs';
import { median, pageBuildTimes } from './page_builds.mjs';

const url = pathToFileURL(process.env.ONDRAVA_PAGE).href;
const seconds = Number(process.env.ONDRAVA_BENCH_SECONDS || 20);

// User and system time of all the descendants of a process, in clock ticks:
// of this one, all of Chromium's processes, which playwright starts.
function treeTicks(root) {
  const children = new Map();
  const ticks = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync('/proc/' + entry + '/stat', 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch { /* gone meanwhile */ }
  }
  let total = 0;
  const visit = (pid) => {
    for (const child of children.get(pid) || []) {
      total += ticks.get(child) || 0;
      visit(child);
    }
  };
  visit(root);
  return total;
}

async function cpuWhile(page) {
  const pid = process.pid;
  const before = treeTicks(pid);
  const start = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const wall = (Date.now() - start) / 1000;
  return (treeTicks(pid) - before) / 100 / wall;  // cores busy, on average
}

const browser = await launch();
const firstPanel = [];
for (let k = 0; k < 5; k++) {
  const page = await browser.newPage();
  const start = Date.now();
  await page.goto(url);
  await page.locator('.ondrava-window:not([hidden])').first().waitFor();
  firstPanel.push(Date.now() - start);
  await page.close();
}
console.log('first panel shown after opening the file: ' + median(firstPanel) + ' ms (median of 5)');

const builds = await pageBuildTimes(browser, url, 5);
for (const [caption, times] of Object.entries(builds)) {
  console.log('40 frames of 1920 × 1080 built in the page, ' + caption + ': ' + median(times).toFixed(1) + ' ms');
}

const playing = await browser.newPage({ viewport: { width: 1200, height: 800 } });
await playing.goto(url);
await playing.locator('.ondrava-window:not([hidden])').first().waitFor();
await playing.evaluate(() => {
  const video = Array.from(OndravaPage.forms.values())[1];
  _ondrava_form_set_css(video.id, OndravaCodes.PageFormValue.clientWidth, 800);
  _ondrava_form_set_css(video.id, OndravaCodes.PageFormValue.clientHeight, 600);
});
await button(playing, 'Variabler Wahrnehmungsraum').click();
const program = await cpuWhile(playing);
await playing.close();

const floor = await browser.newPage({ viewport: { width: 1200, height: 800 } });
await floor.setContent(`<canvas width="800" height="600"></canvas><script>
  const context = document.querySelector('canvas').getContext('2d');
  const frames = [];
  for (let k = 0; k < 16; k++) {
    const image = new ImageData(800, 600);
    for (let i = 0; i < image.data.length; i += 4) image.data[i + 3] = (i / 4 + k * 37) % 7 ? 255 : 0;
    frames.push(image);
  }
  let shown = -1;
  requestAnimationFrame(function step() {
    const index = Math.floor(Date.now() / 40) % 16;
    if (index !== shown) context.putImageData(frames[index], 0, 0);
    shown = index;
    requestAnimationFrame(step);
  });
</script>`);
const minimal = await cpuWhile(floor);
console.log('playback at 800 × 600, 40 ms a frame: Chromium ' + program.toFixed(3) + ' cores, the floor ' +
            minimal.toFixed(3) + ' cores: ' + (program / minimal).toFixed(2) + '×');
await browser.close();
