// What the page's tests watch in it, whichever way the page shows its
// frames (the 2D canvas's putImageData or WebGL2's drawArrays): a script run
// in the page before the page's own (or, where a driver cannot, before the
// first animation). It keeps WebGL2's drawing buffer after each present, so
// that the picture on show can be read back at any time (the page lets it go
// once shown; the pixels are the same), and offers:
// - ondravaWatch.presents: how many pictures were presented;
// - ondravaWatch.presentedAt: the true moment (ms since the epoch) of the last;
// - ondravaWatch.painted: with ondravaWatch.compare set, the page's ms of the
//   day at which the picture on show was first presented (a present of the
//   same picture later keeps that moment);
// - ondravaCanvas(): the canvas on show, and ondravaCanvasBits(): its pixels
//   as one character a device pixel, row by row, '1' black and '0' white
//   (and ondravaCanvasHash(), the FNV-1a of those characters);
// - ondravaShows(): 'webgl' or '2d', the way the canvas on show was drawn.
export const kPageWatch = `(() => {
  if (window.ondravaWatch) return;
  const watch = window.ondravaWatch = { presents: 0, presentedAt: null, painted: -1, compare: false };
  const msOfDay = () => {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 + now.getMilliseconds();
  };
  let last = null;
  const presented = (pixels) => {
    watch.presents++;
    watch.presentedAt = performance.timeOrigin + performance.now();
    if (!watch.compare) return;
    const same = last && last.length === pixels.length && last.every((v, i) => v === pixels[i]);
    if (!same) {
      watch.painted = msOfDay();
      last = new Uint8Array(pixels);
    }
  };
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
    if (kind === 'webgl2') attributes = Object.assign({}, attributes, { preserveDrawingBuffer: true });
    return getContext.call(this, kind, attributes);
  };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    const result = put.apply(this, args);
    presented(args[0].data);
    return result;
  };
  const draw = WebGL2RenderingContext.prototype.drawArrays;
  WebGL2RenderingContext.prototype.drawArrays = function (...args) {
    const result = draw.apply(this, args);
    let pixels = [];
    if (watch.compare) {
      pixels = new Uint8Array(this.drawingBufferWidth * this.drawingBufferHeight * 4);
      this.readPixels(0, 0, this.drawingBufferWidth, this.drawingBufferHeight, this.RGBA, this.UNSIGNED_BYTE, pixels);
    }
    presented(pixels);
    return result;
  };
  window.ondravaCanvas = () => document.querySelector('.ondrava-window:not([hidden]) canvas') ||
                               document.querySelector('canvas');
  window.ondravaShows = () => {
    const canvas = ondravaCanvas();
    return canvas ? (canvas.getContext('webgl2') ? 'webgl' : '2d') : null;
  };
  const read = () => {
    const canvas = ondravaCanvas();
    if (!canvas || !canvas.width || !canvas.height) return null;
    const copy = document.createElement('canvas');
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext('2d');
    context.drawImage(canvas, 0, 0);
    return { width: copy.width, height: copy.height, data: context.getImageData(0, 0, copy.width, copy.height).data };
  };
  window.ondravaCanvasBits = () => {
    const shown = read();
    if (!shown) return null;
    const bits = new Array(shown.width * shown.height);
    for (let i = 0; i < bits.length; i++) bits[i] = shown.data[i * 4] < 128 ? '1' : '0';
    return { width: shown.width, height: shown.height, bits: bits.join('') };
  };
  // The FNV-1a of what ondravaCanvasBits gives, without making it: cheap
  // enough to take at every refresh of a large canvas.
  window.ondravaCanvasHash = () => {
    const shown = read();
    if (!shown) return null;
    let hash = 0x811c9dc5;
    for (let i = 0; i < shown.data.length; i += 4) hash = Math.imul(hash ^ (shown.data[i] < 128 ? 49 : 48), 0x01000193);
    return hash >>> 0;
  };
})()`;
