// 40 frames of 1920 × 1080 of each animation built in the page (Debian's
// Chromium) and by the native build on one thread, in one run, and the ratio
// of their medians (9 builds each; natively interleaved by build_bench). Not
// a test: it asserts nothing and times on a machine that may be busy.
// Usage: ONDRAVA_PAGE=build-web/panel/OndravaN.html
//        ONDRAVA_BUILD_BENCH=build/bench/build_bench node bench/web/build_ratios.mjs
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch } from '../../tests/web/support.mjs';
import { kAnimations, median, pageBuildTimes } from './page_builds.mjs';

const kNative = {
  'Variabler Wahrnehmungsraum': 'BM_Flussspirale',
  'Flicker Phantome (nur Rauschen)': 'BM_Flussflicker',
  'Flicker + Spirale': 'BM_Flussspirnoise',
  'Flicker + Stern': 'BM_Flussstarnoise',
};

function nativeMedians() {
  const folder = mkdtempSync(join(tmpdir(), 'ondrava-bench-'));
  try {
    const out = join(folder, 'native.json');
    const run = spawnSync(process.env.ONDRAVA_BUILD_BENCH,
                          ['--benchmark_filter=height:1080/before:0/one_thread:1',
                           '--benchmark_out_format=json', '--benchmark_out=' + out],
                          { stdio: ['ignore', 'ignore', 'inherit'] });
    if (run.status !== 0) throw new Error('build_bench failed: ' + run.status);
    const medians = {};
    for (const b of JSON.parse(readFileSync(out, 'utf8')).benchmarks) {
      if (b.aggregate_name === 'median') medians[b.run_name.split('/')[0]] = b.real_time;
    }
    return medians;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const browser = await launch({ args: process.argv.includes('--software') ? [] : ['--use-angle=swiftshader'] });
const page = await pageBuildTimes(browser, pathToFileURL(process.env.ONDRAVA_PAGE).href, 9);
await browser.close();
const native = nativeMedians();
console.log('40 frames of 1920 × 1080: the page / the native build on one thread (medians of 9)');
for (const caption of kAnimations) {
  const inPage = median(page[caption]);
  const natively = native[kNative[caption]];
  console.log(caption.padEnd(32) + inPage.toFixed(1).padStart(7) + ' ms /' + natively.toFixed(1).padStart(6) +
              ' ms: ' + (inPage / natively).toFixed(2) + '×');
}
