// The page carries its program packed (pack_page.mjs): each part gzipped, in
// base64, in a <script> the browser does not run. This script, the last of
// the page, unpacks them: the WebAssembly is compiled as it is unpacked, off
// the page's thread, and the program's script runs and instantiates it once
// the page is painted. A part named lazy (the lecture hall's) is
// unpacked and run only when asked for, by ondravaRunPacked(name).
(function () {
  'use strict';
  function packedBytes(name) {
    const text = atob(document.getElementById('ondrava-packed-' + name).textContent);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    return bytes;
  }
  function unpacked(name, type) {
    const stream = new Blob([packedBytes(name)]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream, { headers: { 'Content-Type': type } });
  }
  // Runs as the page's own scripts do: its top level is the page's.
  function runScript(code) {
    const script = document.createElement('script');
    script.textContent = code;
    document.body.append(script);
  }
  function cannotStart(error) {
    const shown = document.getElementById('ondrava-unsupported');
    shown.hidden = false;
    console.error(error);
  }
  if (typeof DecompressionStream !== 'function' || typeof WebAssembly !== 'object') {
    cannotStart(new Error('no DecompressionStream or WebAssembly'));
    return;
  }

  const ran = new Map();
  window.ondravaRunPacked = function (name) {
    if (!ran.has(name)) ran.set(name, unpacked(name, 'text/javascript').text().then(runScript));
    return ran.get(name);
  };

  const wasm = unpacked('wasm', 'application/wasm');
  const compiled = WebAssembly.compileStreaming ? WebAssembly.compileStreaming(wasm)
                                                : wasm.arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
  window.Module = {
    instantiateWasm: function (imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch(cannotStart);
      return {};
    },
  };
  // The program's script starts once the page's first content is painted,
  // so that a slow phone shows the notice and the screen before it works.
  // A hidden page has nothing to paint first.
  const firstPaint = new Promise((resolve) => {
    const painted = () => performance.getEntriesByName('first-contentful-paint').length > 0;
    const observable = typeof PerformanceObserver === 'function' &&
                       (PerformanceObserver.supportedEntryTypes || []).includes('paint');
    if (!observable || document.visibilityState !== 'visible' || painted()) return resolve();
    const observer = new PerformanceObserver(() => {
      if (painted()) resolve();
    });
    observer.observe({ type: 'paint' });
    setTimeout(resolve, 3000);  // a browser that paints and reports nothing
  });
  const program = unpacked('program', 'text/javascript').text();
  ran.set('program', Promise.all([program, firstPaint]).then((got) => runScript(got[0])));
  ran.get('program').catch(cannotStart);
})();
