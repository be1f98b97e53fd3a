// The page's scenarios in Firefox ESR and in WebKitGTK (ONDRAVA_ENGINE:
// firefox or webkit), opened from disk: the panel, the four animations
// pixel for pixel the native frames of the moment, the delay slider, Pause,
// Stop and Ende, saving, refused names, a phone's size, and a follower of a
// lecture hall (Mosquitto on loopback, the leader a client of the test). Neither driver
// sets the page's clock, so a picture is matched with the native frame of
// the moment it was first put on the canvas (the page's clock read there,
// with the few milliseconds a frame's step takes to its paint); Chromium's
// tests pin the clock itself.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { unzipSync } from 'fflate';
import { damagedPages, kLackingBrowsers } from './damaged_pages.mjs';
import { kEngines } from './engines.mjs';
import { freePort, nodeLeader, startBroker } from './hall_support.mjs';
import { bmpPixels, frameName, nativeFiles } from './support.mjs';
import { until } from './wait.mjs';

const kEngine = process.env.ONDRAVA_ENGINE || 'firefox';
let engine;
before(async () => { engine = await kEngines[kEngine].launch(); });
after(async () => { await engine.quit(); });

const kAnimations = [['Variabler Wahrnehmungsraum', 'spirale'], ['Flicker Phantome (nur Rauschen)', 'flicker'],
                     ['Flicker + Spirale', 'spirnoise'], ['Flicker + Stern', 'starnoise']];

async function closeChecked() {
  const watched = await engine.close();
  assert.deepEqual(watched.errors, [], 'errors in the page');
  assert.deepEqual(watched.refused, [], 'requests the page refused');
}

// The canvas as canvasPixels gives it, the moment it was painted and the
// moment it was read: milliseconds of the page's day.
function shown() {
  return engine.evaluate(() => {
    const now = new Date();
    const ms = ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 + now.getMilliseconds();
    return { ...window.ondravaCanvasBits(), ms, painted: window.ondravaWatch.painted };
  });
}

// The next picture painted is the native frame of the moment it was
// painted, at `delay` ms a frame, 16 frames. (The next one: a picture
// painted by a step is put within the same animation frame, where the
// first one after a click may wait for the rest of the click's work.)
// `offset`: ms the clock that chooses the frames is ahead of the page's own,
// known within `offsetError` ms (a follower's estimate: half its best round trip).
async function assertFrameOfTheMoment(files, animation, delay, what, offset = 0, offsetError = 0) {
  const before = (await shown()).painted;
  await until(async () => (await shown()).painted !== before, what + ': a new picture');
  const picture = await shown();
  const candidates = new Set();
  for (let t = picture.painted - 50 - offsetError; t <= picture.painted + offsetError; t++) {
    candidates.add(((Math.floor((t + offset) / delay) % 16) + 16) % 16);
  }
  const expected = bmpPixels(files.get(frameName(animation, 0)));
  assert.deepEqual([picture.width, picture.height], [expected.width, expected.height], what + ': the size');
  const match = [...candidates].some((k) => bmpPixels(files.get(frameName(animation, k))).bits === picture.bits);
  const any = [...Array(16).keys()].filter((k) => bmpPixels(files.get(frameName(animation, k))).bits === picture.bits);
  assert.ok(match, what + ': a native frame of the moment (' + [...candidates] + '; it is ' + any + ')');
  return picture;
}

async function chosen(caption) {
  await engine.click(caption);
  await until(() => engine.evaluate(() => !!document.querySelector('canvas')), 'the canvas');
}

describe(kEngine, () => {
  test('the panel: its texts, sliders named by their labels, the notice', async () => {
    await engine.open();
    const panel = await engine.evaluate(() => ({
      title: document.title,
      labels: Array.from(document.querySelectorAll('.ondrava-label')).map((l) => l.textContent),
      sliders: Array.from(document.querySelectorAll('input[type=range]')).map((s) =>
        [s.min, s.max, s.value, document.getElementById(s.getAttribute('aria-labelledby')).textContent]),
      notice: document.getElementById('ondrava-notice').textContent,
      client: document.querySelector('.ondrava-client').getBoundingClientRect().width,
    }));
    assert.equal(panel.title, 'Ondrava');
    assert.ok(panel.labels.includes('Demonstration Spirale'));
    assert.deepEqual(panel.sliders, [['1', '300', '40', 'Verzögerung = 40 ms/Bild'],
                                     ['4', '40', '16', 'Bilder pro Sequenz = 16']]);
    assert.match(panel.notice, /fotosensibler Epilepsie/);
    assert.equal(panel.client, 284);
    await closeChecked();
  });

  test('each animation shows the native frames of the moment', async () => {
    for (const [caption, animation] of kAnimations) {
      const files = nativeFiles(animation, 200, 200, 16);
      await engine.open();
      await chosen(caption);
      await assertFrameOfTheMoment(files, animation, 40, caption);
      // And again: the loop goes on.
      await assertFrameOfTheMoment(files, animation, 40, caption + ', later');
      await closeChecked();
    }
  });

  test('the delay slider is live, Pause holds the frame, Stop hides the window, Ende ends', async () => {
    const files = nativeFiles('spirale', 200, 200, 16);
    await engine.open();
    await chosen('Variabler Wahrnehmungsraum');
    await engine.evaluate(() => document.querySelectorAll('input[type=range]')[0].focus());
    for (const key of ['ArrowRight', 'ArrowRight', 'PageUp']) await engine.press(key);
    await until(() => engine.evaluate(() => document.body.textContent.includes('Verzögerung = 44 ms/Bild')), '44 ms');
    // A picture painted at the new delay.
    const changed = (await shown()).ms;
    await until(async () => (await shown()).painted > changed, 'a picture at 44 ms');
    await assertFrameOfTheMoment(files, 'spirale', 44, 'at 44 ms a frame');

    await engine.click('Pause');
    const held = await shown();
    // Long enough for several frames of 44 ms.
    await until(async () => (await shown()).ms > held.ms + 300, 'a third of a second');
    assert.ok((await shown()).bits === held.bits, 'Pause holds the frame');

    await engine.click('Stop');
    assert.equal(await engine.evaluate(() => document.querySelectorAll('.ondrava-window')[1].hidden), true, 'Stop');
    await engine.click('Ende');
    await until(() => engine.evaluate(() => !document.getElementById('ondrava-ended').hidden), 'the end');
    assert.equal(await engine.evaluate(() => document.querySelectorAll('.ondrava-window:not([hidden])').length), 0);
    await closeChecked();
  });

  test('saving: the zip and the GIF the page hands to the download are the native files; refused names', async () => {
    const files = nativeFiles('spirale', 200, 200, 16);
    await engine.open();
    // What the page hands to the browser's download (the drivers catch no
    // download here), as name and bytes.
    await engine.evaluate(() => {
      window.ondravaSaved = [];
      const blobs = new Map();
      const objectUrl = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        const url = objectUrl(blob);
        blobs.set(url, blob);
        return url;
      };
      HTMLAnchorElement.prototype.click = function () {
        const name = this.download;
        blobs.get(this.href).arrayBuffer().then((buffer) => {
          const bytes = new Uint8Array(buffer);
          let text = '';
          for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
          window.ondravaSaved.push({ name, base64: btoa(text) });
        });
      };
    });
    await chosen('Variabler Wahrnehmungsraum');
    engine.answers.push('bilder', 'schleife.gif', null, 'a/b', 'CON.bmp');
    // Each save's dialogs answered before the next: a prompt, and for the
    // last three an alert after it; and the save done (its cover gone) before the next click.
    for (const count of [1, 2, 4, 6, 8]) {
      await engine.click('Speichern');
      await engine.dialogsAnswered(count);
      await until(() => engine.evaluate(() => document.getElementById('ondrava-progress').hidden), 'the save done');
    }
    // A cancel, as the program has it, saves nothing and says so.
    const refused = ['prompt', 'Speichern nicht erfolgreich'];
    assert.deepEqual(engine.dialogs, ['prompt', 'prompt', ...refused, ...refused, ...refused]);
    await until(() => engine.evaluate(() => window.ondravaSaved.length === 2), 'two downloads');
    const saved = await engine.evaluate(() => window.ondravaSaved);
    assert.deepEqual(saved.map((s) => s.name), ['bilder.zip', 'schleife.gif']);
    const entries = unzipSync(new Uint8Array(Buffer.from(saved[0].base64, 'base64')));
    assert.deepEqual(Object.keys(entries).sort(), [...Array(16).keys()].map((k) => frameName('bilder', k)));
    for (let k = 0; k < 16; k++) {
      assert.ok(Buffer.from(entries[frameName('bilder', k)]).equals(files.get(frameName('spirale', k))), 'frame ' + k);
    }
    assert.ok(Buffer.from(saved[1].base64, 'base64').equals(files.get('spirale.gif')), 'the GIF');
    await closeChecked();
  });

  test('on a phone\'s screen the video window is wholly in view, the native frame at the device pixels', async () => {
    // WebKitGTK's driver sets the window's size, not its density.
    const scale = kEngine === 'firefox' ? 2 : 1;
    await engine.open({ width: 375, height: 667, scale });
    await chosen('Variabler Wahrnehmungsraum');
    const place = await engine.evaluate(() => {
      const box = document.querySelectorAll('.ondrava-window')[1].getBoundingClientRect();
      const client = document.querySelectorAll('.ondrava-client')[1].getBoundingClientRect();
      return { inView: box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight,
               width: client.width, ratio: devicePixelRatio, viewWidth: document.documentElement.clientWidth };
    });
    assert.ok(place.inView, 'wholly in view');
    assert.equal(place.ratio, scale);
    const side = Math.round(place.width * scale);
    assert.ok(place.width >= 0.6 * place.viewWidth, 'large on a phone');
    await assertFrameOfTheMoment(nativeFiles('spirale', side, side, 16), 'spirale', 40, 'on a phone');
    await closeChecked();
  });

  test('a file cut short or changed, a browser that lacks what the page needs: the page says which', async () => {
    const damaged = damagedPages(process.env.ONDRAVA_PAGE);
    const lacking = engine.runsFirst ? kLackingBrowsers : [];
    try {
      const openings = [...damaged.pages.map(({ what, file, shows }) => ({ what, url: pathToFileURL(file).href, shows })),
                        ...lacking.map(({ what, init, shows }) => ({ what, init, shows }))];
      for (const { what, shows, ...opening } of openings) {
        await engine.open({ ...opening, ready: '#ondrava-failed' });
        const shown = await engine.evaluate(() => ({
          alerts: Array.from(document.querySelectorAll('[role=alert]:not([hidden])')).map((e) => e.textContent),
          program: document.querySelectorAll('.ondrava-window, #ondrava-hall').length,
        }));
        assert.equal(shown.alerts.length, 1, what + ': one message');
        if (shows instanceof RegExp) assert.match(shown.alerts[0], shows, what);
        else assert.equal(shown.alerts[0], shows, what);
        assert.equal(shown.program, 0, what + ': no window and no hall');
        await closeChecked();
      }
    } finally {
      damaged.remove();
    }
  });

  test('a follower of a lecture hall: the leader\'s noise, on the leader\'s clock, its panel disabled', async () => {
    const port = await freePort();
    const broker = await startBroker(port);
    // The leader: a client of the test's own doing what a leading page does,
    // its clock 5 s ahead of the page's.
    const leaderAhead = 5000;
    const state = { animation: 2, frames: 16, delay: 40, mode: 2, seed: 123456789, frame: -1 };
    const leader = nodeLeader('ws://127.0.0.1:' + port + '/', state, { aheadMs: leaderAhead, password: broker.password });
    try {
      await new Promise((resolve) => leader.client.once('connect', resolve));
      const base = 'http://127.0.0.1:' + port + '/';
      await engine.open({ url: base + '#folgen=' + leader.room + '&broker=' + encodeURIComponent('ws://127.0.0.1:' + port + '/') });
      await until(() => engine.evaluate(() => {
        const s = window.OndravaHall.status();
        return s.offset !== null && s.rtt <= 40 && window.OndravaProgram.state().seed === 123456789;
      }), 'the follower has the state and the leader\'s clock');
      const status = await engine.evaluate(() => window.OndravaHall.status());
      assert.ok(Math.abs(status.offset - leaderAhead) < 40, 'the offset estimated: ' + status.offset);
      assert.equal(status.text, 'Folgt Hörsaal ' + leader.room);
      assert.ok(await engine.evaluate(() => [...document.querySelectorAll('button')]
        .find((b) => b.textContent.trim() === 'Flicker + Stern').disabled), 'the panel is disabled');
      const size = await engine.evaluate(() => [ondravaCanvas().width, ondravaCanvas().height]);
      const files = nativeFiles('flicker', size[0], size[1], 16, state.seed);
      await assertFrameOfTheMoment(files, 'flicker', 40, 'following', status.offset, Math.ceil(status.rtt / 2));
      await closeChecked();
    } finally {
      leader.end();
      await broker.stop();
    }
  });
});
