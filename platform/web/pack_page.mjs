// Makes the one page: the shell with, in place of @ONDRAVA_SCRIPTS@, each
// packed part (gzipped, in base64, in a <script> the browser does not run),
// then the loader that unpacks them (page_loader.js), then the scripts that
// run as they stand. The page stays one file that runs from disk.
// Usage: node pack_page.mjs OUT SHELL LOADER --packed NAME=FILE... [--plain FILE...]
import { readFileSync, writeFileSync } from 'node:fs';
import { gzipSync, constants } from 'node:zlib';

const [out, shellFile, loaderFile, ...rest] = process.argv.slice(2);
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
  return '<script type="application/octet-stream" id="ondrava-packed-' + name + '">' + bytes.toString('base64') +
         '</script>';
}

const shell = readFileSync(shellFile, 'utf8');
if (!shell.includes('@ONDRAVA_SCRIPTS@')) throw new Error('pack_page: ' + shellFile + ' has no @ONDRAVA_SCRIPTS@');
const scripts = [...packed.map(packedPart), inline(loaderFile), ...plain.map(inline)].join('\n');
writeFileSync(out, shell.replace('@ONDRAVA_SCRIPTS@', () => scripts));
