// Makes the one page: the shell with, in place of @ONDRAVA_GUARD@ (at the
// head's start), the guard (page_guard.js), and in place of
// @ONDRAVA_SCRIPTS@ each packed part (gzipped, in base64, in a <script> the
// browser does not run, with its length and CRC-32), then the loader that
// unpacks them (page_loader.js), then the scripts that run as they stand,
// then the page's last element, by which the guard knows that the file is
// whole. The page stays one file that runs from disk.
// Usage: node pack_page.mjs OUT SHELL GUARD LOADER --packed NAME=FILE... [--plain FILE...]
import { readFileSync, writeFileSync } from 'node:fs';
import { constants, crc32, gzipSync } from 'node:zlib';

const [out, shellFile, guardFile, loaderFile, ...rest] = process.argv.slice(2);
const packed = [];
const plain = [];
let list = null;
for (const argument of rest) {
  if (argument === '--packed') list = packed;
  else if (argument === '--plain') list = plain;
  else if (list) list.push(argument);
  else throw new Error('pack_page: ' + argument + ' without --packed or --plain');
}

// A script's text inside <script>…</script>: it must not end the element early.
function inline(file) {
  const text = readFileSync(file, 'utf8');
  if (/<\/script/i.test(text) || text.includes('<!--')) throw new Error('pack_page: ' + file + ' cannot stand inline');
  return '<script>\n' + text + '\n</script>';
}

function packedPart(entry) {
  const [name, file] = entry.split(/=(.*)/s);
  const bytes = gzipSync(readFileSync(file), { level: constants.Z_BEST_COMPRESSION });
  return '<script type="application/octet-stream" id="ondrava-packed-' + name + '" data-length="' + bytes.length +
         '" data-crc="' + crc32(bytes).toString(16).padStart(8, '0') + '">' + bytes.toString('base64') + '</script>';
}

// The guard's test for a whole file (page_guard.js).
const kLastElement = '<div id="ondrava-page-end" hidden></div>';

let shell = readFileSync(shellFile, 'utf8');
for (const mark of ['@ONDRAVA_GUARD@', '@ONDRAVA_SCRIPTS@']) {
  if (!shell.includes(mark)) throw new Error('pack_page: ' + shellFile + ' has no ' + mark);
}
const scripts = [...packed.map(packedPart), inline(loaderFile), ...plain.map(inline), kLastElement].join('\n');
shell = shell.replace('@ONDRAVA_GUARD@', () => inline(guardFile));
writeFileSync(out, shell.replace('@ONDRAVA_SCRIPTS@', () => scripts));
