// The page as a broken download, a full USB stick or a faulty copy leaves
// it, and the page in browsers that lack what it needs: each with the
// words the page must show for it. The page's own words are German.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const kIncomplete = /^Diese Datei ist unvollständig: Ondrava kann so nicht starten\. Bitte laden Sie die Datei neu herunter\.$/;
export const kDamaged = /^Diese Datei ist beschädigt: Ondrava kann so nicht starten\. Bitte laden Sie die Datei neu herunter\.$/;
export const kHallDamaged = /^Hörsaal nicht verfügbar: Diese Datei ist beschädigt\. Bitte laden Sie die Datei neu herunter\.$/;
const kBrowser = 'Dieser Browser kann Ondrava nicht starten: ';
const kNewer = ' Bitte öffnen Sie die Seite in einem aktuellen Browser.';

// The damaged copies of `pageFile`, written to a folder of their own:
// [{ what, file, shows }], and `remove()` for the folder.
export function damagedPages(pageFile) {
  const page = readFileSync(pageFile);
  const text = page.toString('latin1');  // one character a byte: its offsets are the file's
  const at = (marker) => {
    const k = text.indexOf(marker);
    if (k < 0) throw new Error('the page has no ' + marker);
    return k;
  };
  // Where a packed part's base64 begins and ends.
  const part = (name) => {
    const begin = text.indexOf('>', at('id="ondrava-packed-' + name + '"')) + 1;
    return { begin, middle: Math.floor((begin + text.indexOf('</script>', begin)) / 2) };
  };
  // The middle of the k-th script that runs as it stands after the packed
  // parts: the loader, then the hall's bar.
  const script = (k) => {
    let begin = text.lastIndexOf('id="ondrava-packed-');
    for (let n = 0; n <= k; n++) begin = text.indexOf('<script>', begin + 1);
    if (begin < 0) throw new Error('the page has no script ' + k + ' after its parts');
    return Math.floor((begin + text.indexOf('</script>', begin)) / 2);
  };
  const cut = (end) => page.subarray(0, end);
  const changed = (k, to) => {
    const copy = Buffer.from(page);
    copy[k] = to ?? (copy[k] === 0x41 ? 0x42 : 0x41);  // another base64 character: A or B
    return copy;
  };
  const without = (k, count) => Buffer.concat([page.subarray(0, k), page.subarray(k + count)]);
  const variants = [
    ...[50, 90, 98, 99.5].map((percent) => ['cut at ' + percent + ' %', cut(Math.floor(page.length * percent / 100)),
                                             kIncomplete]),
    ['cut in a packed part', cut(part('program').middle), kIncomplete],
    ['cut in the loader', cut(script(0)), kIncomplete],
    ['cut in the hall\'s bar', cut(script(1)), kIncomplete],
    ['cut before the page\'s last element', cut(at('<div id="ondrava-page-end"')), kIncomplete],
    ['a character changed in the program\'s script', changed(part('program').middle), kDamaged],
    ['a character changed in the WebAssembly', changed(part('wasm').middle), kDamaged],
    ['a character changed at the WebAssembly\'s start', changed(part('wasm').begin + 2), kDamaged],
    ['the WebAssembly shortened', without(part('wasm').middle, 4), kIncomplete],
    ['an invalid base64 character', changed(part('wasm').middle, 0x21), kDamaged],
    ['a part\'s checksum changed', Buffer.from(text.replace(/data-crc="([0-9a-f])/,
      (all, digit) => 'data-crc="' + (digit === '0' ? '1' : '0')), 'latin1'), kDamaged],
  ];
  const folder = mkdtempSync(join(tmpdir(), 'ondrava-damaged-'));
  const pages = variants.map(([what, bytes, shows], k) => {
    const file = join(folder, 'page' + k + '.html');
    writeFileSync(file, bytes);
    return { what, file, shows };
  });
  const hall = join(folder, 'hall.html');
  writeFileSync(hall, changed(part('hall').middle));
  return { pages, hall, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// Browsers without what the page needs, as scripts run before the page's
// own: [{ what, init, shows }].
export const kLackingBrowsers = [
  { what: 'no DecompressionStream', init: 'delete window.DecompressionStream;',
    shows: kBrowser + 'Ihm fehlt das Entpacken von Daten (DecompressionStream).' + kNewer },
  { what: 'no WebAssembly', init: 'delete window.WebAssembly;', shows: kBrowser + 'Ihm fehlt WebAssembly.' + kNewer },
  { what: 'WebAssembly that does not compile',
    init: 'WebAssembly.compileStreaming = () => Promise.reject(new WebAssembly.CompileError("unknown opcode"));',
    shows: kBrowser + 'Er kann das WebAssembly der Seite nicht übersetzen.' + kNewer },
];
// A program that fails as it starts.
export const kFailingStart = {
  init: 'WebAssembly.instantiate = () => Promise.reject(new RangeError("Out of memory"));',
  shows: 'Ondrava konnte nicht starten. Bitte laden Sie die Seite neu. (Out of memory)',
};
