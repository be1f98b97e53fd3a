// Waiting on a condition with a deadline, for every test of the page.

// Waits until `condition` (async) gives a truthy value, and returns it. A
// condition that throws is asked again; the deadline holds for one that
// never settles too (a page that no longer answers).
export async function until(condition, what, seconds = 60) {
  const deadline = Date.now() + seconds * 1000;
  const failure = (last) => new Error('never came true: ' + what + ' (' + last + ')');
  const late = Symbol('late');
  let last;
  for (;;) {
    let timer;
    const lateness = new Promise((resolve) => {
      timer = setTimeout(() => resolve(late), Math.max(0, deadline - Date.now()));
    });
    const outcome = await Promise.race([condition(), lateness]).catch((error) => error);
    clearTimeout(timer);
    if (outcome === late) throw failure('no answer; before: ' + last);
    last = outcome;
    if (last && !(last instanceof Error)) return last;
    if (Date.now() > deadline) throw failure(last);
    await new Promise((resolve) => setImmediate(resolve));
  }
}
