// The window interface's shared suite (tests/platform) on the page in
// Chromium: the test program runs its tests as its page loads, through the
// page's own elements and listeners, and says how the run ended.
import assert from 'node:assert/strict';
import { pathToFileURL } from 'node:url';
import { test } from 'node:test';
import { launch } from './support.mjs';

const testsFile = process.env.ONDRAVA_WINDOW_TESTS;

test('the window suite passes on the page', async () => {
  const browser = await launch();
  try {
    const context = await browser.newContext({ viewport: { width: 1000, height: 700 } });
    const page = await context.newPage();
    const lines = [];
    const errors = [];
    page.on('console', (message) => lines.push(message.text()));
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(pathToFileURL(testsFile).href);
    // A generous deadline: the run is a few seconds, a sanitizer-slow machine's many times that.
    await page.waitForFunction(() => window.ondravaTestsExited !== undefined, null,
                               { timeout: 600000, polling: 100 });
    const code = await page.evaluate(() => window.ondravaTestsExited);
    const output = lines.join('\n');
    console.log(output);
    assert.deepEqual(errors, [], 'no error on the page');
    assert.equal(code, 0, 'every test passed');
    assert.match(output, /\[  PASSED  \] \d+ tests?\./);
  } finally {
    await browser.close();
  }
});
