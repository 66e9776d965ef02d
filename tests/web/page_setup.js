// What both browsers' tests of the page share: where the page, the native
// slo and the lists are, slo run as a user runs it, and the languages a tab
// asks for.
//
// Environment: SLO_BINARY (native slo), SLO_SITE (the built page), SLO_FULL_LIST
// (a UTF-8 list; default Debian's Polish list), SLO_SCREENSHOTS (where the
// pictures go).
'use strict';

const { spawnSync } = require('node:child_process');
const path = require('node:path');

const repository = path.resolve(__dirname, '..', '..');
const places = {
  repository,
  sloBinary: process.env.SLO_BINARY || path.join(repository, 'build', 'src', 'slo'),
  site: process.env.SLO_SITE || path.join(repository, 'out', 'web'),
  fullList: process.env.SLO_FULL_LIST || '/usr/share/dict/polish',
  screenshots: process.env.SLO_SCREENSHOTS || path.join(repository, 'out', 'web-screenshots'),
  sample: path.join(repository, 'data', 'slowa-win.txt'),
};

// slo as a user runs it, in folder; with measured, under GNU time, whose
// maximum resident size becomes peak (bytes) and leaves stderr as slo's own.
function runSlo(args, folder, measured) {
  const started = process.hrtime.bigint();
  const command = measured ? ['/usr/bin/time', ['-f', 'peak %M', places.sloBinary, ...args]] : [places.sloBinary, args];
  const result = spawnSync(...command, { cwd: folder, encoding: 'utf8', maxBuffer: 1 << 30 });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  if (!measured) return { ...result, seconds };
  const peak = /peak (\d+)\s*$/.exec(result.stderr);
  return { ...result, stderr: result.stderr.replace(/peak \d+\s*$/, ''), seconds, peak: peak ? Number(peak[1]) * 1024 : null };
}

// The languages the browser asks for, as the page sees them.
async function speaks(tab, languages) {
  await tab.evaluateOnNewDocument((wanted) => {
    Object.defineProperty(navigator, 'languages', { get: () => wanted });
    Object.defineProperty(navigator, 'language', { get: () => wanted[0] });
  }, languages);
}

function megabytes(bytes) {
  return `${Math.round(bytes / 1048576)} MB`;
}

// The page's time and peak against slo convert's, as the tests print them:
// figures, not checks, since the machine's load makes them vary.
function comparison(what, page, native) {
  return `# ${what}: the page ${page.seconds.toFixed(2)} s from the click to the download` +
    (page.workerSeconds ? ` (${page.workerSeconds} s in its worker)` : '') +
    `, ${megabytes(page.peak)} at the peak of its busiest process; native slo convert ${native.seconds.toFixed(2)} s, ` +
    `${megabytes(native.peak)}: ${(page.seconds / native.seconds).toFixed(2)}× the time, ${(page.peak / native.peak).toFixed(2)}× the memory`;
}

module.exports = { places, runSlo, speaks, comparison };
