// The page's work at each refresh, on the screens students hold (not a
// test: it asserts nothing and times on a machine that may be busy). In
// Debian's Chromium on SwiftShader's GPU path (--use-angle=swiftshader; with
// --software, its default software compositing instead), the video window
// maximised on a phone (412 × 915 CSS pixels at 3.5) and on a 4K screen
// (3840 × 2160 at 1), 1 ms a frame and 15 frames, so that nearly every
// refresh brings a new frame; at full speed and with the processor four
// times slower (DevTools' CPU throttling): for each animation, from
// Chrome's tracing, the page's main thread per animation frame (its tasks
// from one animation frame to the next: busy time and the thread's CPU
// time), median and 95th percentile, the share of frames over 8.3 ms (a
// 120 Hz refresh) and over 16.7 ms (60 Hz), and the share of frames whose
// picture changed; beside two floors at the same size, in the same run: a
// page that only puts prepared RGBA frames (2D canvas), and a minimal WebGL2
// page whose frames stand as one-bit textures, one uniform and one quad a
// refresh. SwiftShader rasterises on the same cores: its worker threads pin
// themselves to CPUs 0–3 whatever taskset says, so do not pin this elsewhere.
// Usage: ONDRAVA_PAGE=build-web/panel/OndravaN.html node bench/web/tick_bench.mjs [--software]
//        [--screen=phone|4K] [--throttled] [SECONDS]
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { button, launch, windows } from '../../tests/web/support.mjs';

const software = process.argv.includes('--software');
const seconds = Number(process.argv.find((arg) => /^[0-9.]+$/.test(arg)) || 3);
const kAnimations = ['Variabler Wahrnehmungsraum', 'Flicker Phantome (nur Rauschen)', 'Flicker + Spirale',
                     'Flicker + Stern'];
const kScreens = [{ name: 'phone', viewport: { width: 412, height: 915 }, scale: 3.5 },
                  { name: '4K', viewport: { width: 3840, height: 2160 }, scale: 1 }]
  .filter((screen) => !process.argv.some((arg) => arg.startsWith('--screen=')) ||
                      process.argv.includes('--screen=' + screen.name));
const kThrottles = process.argv.includes('--throttled') ? [4] : [1, 4];

// Counts, in the page, the animation frames, those at which the clock's
// frame (1 ms a frame, 15 frames) changed, and of those the ones at which a
// picture was presented. Its callback runs before the page's in each frame,
// so what the page presented is known at the next.
const kCounter = `(() => {
  window.ondravaTicks = { frames: 0, due: 0, changed: 0 };
  let presented = false;
  for (const [type, name] of [[CanvasRenderingContext2D, 'putImageData'], [WebGL2RenderingContext, 'drawArrays']]) {
    const present = type.prototype[name];
    type.prototype[name] = function (...args) { presented = true; return present.apply(this, args); };
  }
  let frame = -1;
  let due = false;
  const tick = () => {
    requestAnimationFrame(tick);
    const ticks = window.ondravaTicks;
    if (due) {
      ticks.due++;
      if (presented) ticks.changed++;
    }
    presented = false;
    ticks.frames++;
    const now = Math.floor(Date.now() % 15);
    due = now !== frame;
    frame = now;
  };
  requestAnimationFrame(tick);
})()`;

// The floors: frames of random bits, the one of the clock's moment at each refresh.
const floorPage = (kind) => `<!doctype html><meta charset="utf-8"><body style="margin:0"><canvas></canvas><script>
const [width, height] = location.hash.slice(1).split('x').map(Number);
const canvas = document.querySelector('canvas');
canvas.width = width;
canvas.height = height;
canvas.style.width = width / devicePixelRatio + 'px';
canvas.style.height = height / devicePixelRatio + 'px';
const stride = Math.ceil(width / 32) * 4;
const frames = [];
for (let k = 0; k < 15; k++) {
  const bits = new Uint8Array(stride * height);
  for (let i = 0; i < bits.length; i++) bits[i] = (Math.random() * 256) | 0;
  frames.push(bits);
}
let show;
if ('${kind}' === 'rgba') {
  const context = canvas.getContext('2d', { alpha: false });
  const images = frames.map((bits) => {
    const image = new ImageData(width, height);
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const v = (bits[y * stride + (x >> 3)] >> (7 - (x & 7))) & 1 ? 0 : 255;
        const i = (y * width + x) * 4;
        image.data[i] = image.data[i + 1] = image.data[i + 2] = v;
        image.data[i + 3] = 255;
      }
    }
    return image;
  });
  show = (k) => context.putImageData(images[k], 0, 0);
} else {
  const gl = canvas.getContext('webgl2', { alpha: false, antialias: false, depth: false, stencil: false });
  const shader = (type, source) => {
    const s = gl.createShader(type);
    gl.shaderSource(s, source);
    gl.compileShader(s);
    return s;
  };
  const program = gl.createProgram();
  gl.attachShader(program, shader(gl.VERTEX_SHADER, '#version 300 es\\nvoid main() { gl_Position = ' +
    'vec4(vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0, 0.0, 1.0); }'));
  gl.attachShader(program, shader(gl.FRAGMENT_SHADER, '#version 300 es\\nprecision highp float; precision highp int;' +
    'precision highp usampler2DArray; uniform usampler2DArray f; uniform int layer; uniform int h; out vec4 c;' +
    'void main() { ivec2 p = ivec2(int(gl_FragCoord.x), h - 1 - int(gl_FragCoord.y));' +
    'uint b = texelFetch(f, ivec3(p.x >> 3, p.y, layer), 0).r;' +
    'c = ((b >> uint(7 - (p.x & 7))) & 1u) == 1u ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(1.0); }'));
  gl.linkProgram(program);
  gl.useProgram(program);
  gl.bindVertexArray(gl.createVertexArray());
  gl.bindTexture(gl.TEXTURE_2D_ARRAY, gl.createTexture());
  gl.texParameteri(gl.TEXTURE_2D_ARRAY, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
  gl.texParameteri(gl.TEXTURE_2D_ARRAY, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
  gl.texStorage3D(gl.TEXTURE_2D_ARRAY, 1, gl.R8UI, stride, height, 15);
  gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
  frames.forEach((bits, k) => gl.texSubImage3D(gl.TEXTURE_2D_ARRAY, 0, 0, 0, k, stride, height, 1, gl.RED_INTEGER,
                                               gl.UNSIGNED_BYTE, bits));
  gl.uniform1i(gl.getUniformLocation(program, 'h'), height);
  gl.viewport(0, 0, width, height);
  const layer = gl.getUniformLocation(program, 'layer');
  show = (k) => {
    gl.uniform1i(layer, k);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
  };
}
let shown = -1;
const tick = () => {
  const k = Date.now() % 15;
  if (k !== shown) show(shown = k);
  requestAnimationFrame(tick);
};
requestAnimationFrame(tick);
</script>`;

// From a trace: the main thread's tasks from one animation frame's task (the
// one that runs its callbacks) to the next, summed, busy and CPU time in ms.
function perFrame(trace) {
  const events = JSON.parse(trace.toString()).traceEvents;
  const fired = events.filter((e) => e.name === 'FireAnimationFrame');
  const main = fired.length ? { pid: fired[0].pid, tid: fired[0].tid } : null;
  if (!main) return [];
  const tasks = events.filter((e) => e.pid === main.pid && e.tid === main.tid && e.ph === 'X' &&
                                     e.name === 'ThreadControllerImpl::RunTask').sort((a, b) => a.ts - b.ts);
  const starts = [...new Set(fired.filter((e) => e.pid === main.pid && e.tid === main.tid).map((f) =>
    tasks.findLast((task) => task.ts <= f.ts && f.ts <= task.ts + task.dur)?.ts).filter((ts) => ts !== undefined))]
    .sort((a, b) => a - b);
  const frames = starts.slice(0, -1).map(() => ({ busy: 0, cpu: 0 }));
  for (const task of tasks) {
    const k = starts.findLastIndex((start) => start <= task.ts);
    if (k < 0 || k >= frames.length) continue;
    frames[k].busy += task.dur / 1000;
    frames[k].cpu += (task.tdur ?? task.dur) / 1000;
  }
  return frames;
}

const at = (sorted, share) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * share))];
function summary(frames, counts) {
  const busy = frames.map((f) => f.busy).sort((a, b) => a - b);
  const cpu = frames.map((f) => f.cpu).sort((a, b) => a - b);
  const over = (ms) => (100 * busy.filter((b) => b > ms).length / busy.length).toFixed(0) + ' %';
  const changed = counts ? (100 * counts.changed / Math.max(1, counts.due)).toFixed(0) + ' %' : '–';
  return at(busy, 0.5).toFixed(2) + ' / ' + at(busy, 0.95).toFixed(2) + ' ms (CPU ' + at(cpu, 0.5).toFixed(2) +
         '), over 8.3 ms ' + over(8.33) + ', over 16.7 ms ' + over(16.67) + '; ' + (counts ? counts.frames : frames.length) +
         ' animation frames, the clock\'s new frame shown at ' + changed + ' of those it came';
}

async function measure(browser, page, throttle) {
  const session = await page.context().newCDPSession(page);
  await session.send('Emulation.setCPUThrottlingRate', { rate: throttle });
  // The build, the choice of the way and the first presents are over by then.
  await page.waitForTimeout(2000);
  await page.evaluate(() => { window.ondravaTicks = { frames: 0, due: 0, changed: 0 }; });
  const before = await page.evaluate(() => ({ ...window.ondravaTicks }));
  await browser.startTracing(page, { categories: ['devtools.timeline', 'toplevel', 'disabled-by-default-devtools.timeline'] });
  await page.waitForTimeout(seconds * 1000);
  const trace = await browser.stopTracing();
  const after = await page.evaluate(() => ({ ...window.ondravaTicks }));
  await session.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  const counts = { frames: after.frames - before.frames, due: after.due - before.due,
                   changed: after.changed - before.changed };
  return summary(perFrame(trace), counts);
}

const browser = await launch({ args: software ? [] : ['--use-angle=swiftshader'] });
const folder = mkdtempSync(join(tmpdir(), 'ondrava-tick-'));
try {
  for (const kind of ['rgba', 'webgl']) writeFileSync(join(folder, kind + '.html'), floorPage(kind));
  console.log('Chromium ' + (software ? 'with software compositing' : 'on SwiftShader\'s GPU path') + ', ' + seconds +
              ' s each: busy / p95 per animation frame (the main thread\'s CPU), 1 ms a frame, 15 frames');
  for (const screen of kScreens) {
    const context = await browser.newContext({ viewport: screen.viewport, deviceScaleFactor: screen.scale });
    await context.addInitScript(kCounter);
    const page = await context.newPage();
    await page.goto(pathToFileURL(process.env.ONDRAVA_PAGE).href);
    const sliders = windows(page).nth(0).locator('input[type=range]');
    await sliders.nth(0).focus();
    await page.keyboard.press('Home');
    await sliders.nth(1).focus();
    await page.keyboard.press('ArrowLeft');
    await button(page, kAnimations[0]).click();
    await windows(page).nth(1).locator('.ondrava-caption-button[title=Maximieren]').click();
    await page.locator('.ondrava-maximized canvas').waitFor();
    await page.waitForTimeout(500);  // built again at the new size
    const size = await page.evaluate(() => [document.querySelector('canvas').width, document.querySelector('canvas').height]);
    for (const throttle of kThrottles) {
      console.log(screen.name + ', ' + size.join(' × ') + ', CPU ×' + throttle + ':');
      for (const caption of kAnimations) {
        await button(page, caption).dispatchEvent('click');
        const shows = await page.evaluate(() => (document.querySelector('canvas').getContext('webgl2') ? 'WebGL2' : '2D'));
        console.log('  ' + caption.padEnd(32) + ' ' + (await measure(browser, page, throttle)) + ' (' + shows + ')');
      }
      for (const kind of ['rgba', 'webgl']) {
        const floor = await context.newPage();
        await floor.goto(pathToFileURL(join(folder, kind + '.html')).href + '#' + size.join('x'));
        const name = kind === 'rgba' ? 'floor: prepared RGBA put' : 'floor: minimal WebGL2';
        console.log('  ' + name.padEnd(32) + ' ' + (await measure(browser, floor, throttle)));
        await floor.close();
      }
    }
    await context.close();
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
  await browser.close();
}
