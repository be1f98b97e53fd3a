// Building 40 frames of 1920 × 1080 of each animation in the page, timed in
// the page itself around the button's click (the build is synchronous
// there, the frames' upload to the graphics card included), the video
// window's client set to that size before each, in a browser's window that
// holds it. Shared by the page's benchmarks.
export const kAnimations = ['Variabler Wahrnehmungsraum', 'Flicker Phantome (nur Rauschen)',
                            'Flicker + Spirale', 'Flicker + Stern'];

// The times of `repetitions` builds of each animation, in ms, by caption.
export async function pageBuildTimes(browser, url, repetitions) {
  const page = await browser.newPage({ viewport: { width: 2200, height: 1400 } });
  await page.goto(url);
  const slider = page.locator('input[type=range]').nth(1);
  await slider.focus();
  await page.keyboard.press('End');  // 40 frames
  const times = {};
  // A first round untimed: the engine compiles the code again, optimised, once it has run.
  for (const round of ['warm', 'timed']) {
    for (const caption of kAnimations) {
      times[caption] = await build(page, caption, round === 'warm' ? 1 : repetitions);
    }
  }
  await page.close();
  return times;
}

// Builds back to back, as the native benchmark's, and each one's frames
// taken by the graphics card before the next (untimed: a build that follows
// at once would wait for the last one's, which no user's click does).
function build(page, caption, repetitions) {
  return page.evaluate(({ text, count }) => {
    const control = Array.from(OndravaPage.controls.values()).find((c) => c.element.textContent === text);
    const video = Array.from(OndravaPage.forms.values())[1];
    const result = [];
    for (let k = 0; k < count; k++) {
      _ondrava_form_hide(video.id);
      _ondrava_form_set_css(video.id, OndravaCodes.PageFormValue.clientWidth, 1920);  // CSS pixels: device pixels at scale 1
      _ondrava_form_set_css(video.id, OndravaCodes.PageFormValue.clientHeight, 1080);
      const start = performance.now();
      _ondrava_web_button_clicked(control.id);
      result.push(performance.now() - start);
      if (video.webgl) video.webgl.gl.finish();
    }
    return result;
  }, { text: caption, count: repetitions });
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
