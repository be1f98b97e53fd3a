// The page carries its program packed (pack_page.mjs): each part gzipped, in
// base64, in a <script> the browser does not run, with the length and the
// CRC-32 of its gzipped bytes. This script, near the page's end, checks each
// part against both before it unpacks it, so that a damaged file is told
// apart from a browser that lacks something (page_guard.js shows which).
// The WebAssembly is compiled as it is unpacked, off the page's thread, and
// the program's script runs and instantiates it once the page is parsed to
// its end and painted. A part named lazy (the lecture hall's) is unpacked and
// run only when asked for, by OndravaLoading.runPacked(name).
(function () {
  'use strict';
  const loading = window.OndravaLoading;

  // An error that names how the file or the browser failed (page_guard.js's kinds).
  function failure(kind, what) {
    const error = new Error(what);
    error.ondravaKind = kind;
    return error;
  }

  let crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (let n = 0; n < 256; n++) {
        let c = n;
        for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c;
      }
    }
    let crc = 0xffffffff;
    for (let i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  // A part's gzipped bytes, whole and unchanged, or a failure that says which they are not.
  function packedBytes(name) {
    const element = document.getElementById('ondrava-packed-' + name);
    if (!element) throw failure('incomplete', 'the page has no part ' + name);
    let text;
    try {
      text = atob(element.textContent);
    } catch (error) {
      throw failure('damaged', 'part ' + name + ' is no base64: ' + error.message);
    }
    const length = Number(element.dataset.length);
    if (text.length !== length) {
      throw failure(text.length < length ? 'incomplete' : 'damaged',
                    'part ' + name + ' has ' + text.length + ' bytes of ' + element.dataset.length);
    }
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    if (crc32(bytes).toString(16).padStart(8, '0') !== element.dataset.crc) {
      throw failure('damaged', 'part ' + name + ' does not match its CRC-32');
    }
    return bytes;
  }
  // Unpacking checked bytes fails only where the packing went wrong: a damaged file.
  function unpacked(bytes, type) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Response(stream, { headers: { 'Content-Type': type } });
  }
  const unpackedText = (bytes) => unpacked(bytes, 'text/javascript').text().catch((error) => {
    throw failure('damaged', 'unpacking: ' + error.message);
  });
  // Runs as the page's own scripts do: its top level is the page's. What
  // its top level throws is its failure, not the page's.
  function runScript(code) {
    let thrown = null;
    const caught = (event) => {
      thrown = event.error || new Error(event.message);
      event.preventDefault();
    };
    window.addEventListener('error', caught);
    const script = document.createElement('script');
    script.textContent = code;
    document.body.append(script);
    window.removeEventListener('error', caught);
    if (thrown) throw thrown;
  }
  const kindOf = (error, otherwise) => (error && error.ondravaKind) || otherwise;

  // The lazy parts, checked and run on demand; none once the page has failed.
  const ran = new Map();
  loading.runPacked = function (name) {
    if (!ran.has(name)) {
      ran.set(name, Promise.resolve().then(() => {
        if (loading.failed) throw failure(loading.failed, 'the page did not start');
        return unpackedText(packedBytes(name));
      }).then(runScript));
    }
    return ran.get(name);
  };

  // The file first: a damaged file is not the browser's fault.
  let wasmBytes, programBytes;
  try {
    wasmBytes = packedBytes('wasm');
    programBytes = packedBytes('program');
  } catch (error) {
    loading.fail(kindOf(error, 'damaged'), error);
    return;
  }
  if (typeof WebAssembly !== 'object') return loading.fail('noWasm', new Error('no WebAssembly'));
  if (typeof DecompressionStream !== 'function') {
    return loading.fail('noUnpacking', new Error('no DecompressionStream'));
  }

  // Checked bytes that do not compile are the browser's: too old for them.
  const wasm = unpacked(wasmBytes, 'application/wasm');
  const compiled = (WebAssembly.compileStreaming ? WebAssembly.compileStreaming(wasm)
                                                 : wasm.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)))
    .catch((error) => {
      throw failure(error instanceof WebAssembly.CompileError ? 'oldWasm' : 'damaged', error.message);
    });
  compiled.catch((error) => loading.fail(error.ondravaKind, error));
  window.addEventListener('ondrava-program', () => loading.started(), { once: true });
  window.Module = {
    instantiateWasm: function (imports, receive) {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then(
        (instance) => receive(instance, module), (error) => loading.fail('failed', error)), () => {});
      return {};
    },
    onAbort: function (what) { loading.fail('failed', what); },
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
  Promise.all([unpackedText(programBytes), firstPaint, loading.complete])
    .then((got) => runScript(got[0]))
    .catch((error) => loading.fail(kindOf(error, 'failed'), error));
})();
