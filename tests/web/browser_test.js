// The web page in headless chromium, against the native slo: lists
// converted through the page's own file input give the same dictionary
// bytes and the same log as `slo convert`; refused lists offer no download;
// a dictionary read in the page shows what `slo info` and `slo words` show.
//
// Environment: SLO_BINARY (native slo), SLO_SITE (the built page), SLO_FULL_LIST
// (a UTF-8 list; default Debian's Polish list), SLO_SCREENSHOTS (where the
// pictures go).
'use strict';

const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, describe, it } = require('node:test');

const { launchBrowser } = require('./browser');
const { serveFolder } = require('./static_server');

const repository = path.resolve(__dirname, '..', '..');
const sloBinary = process.env.SLO_BINARY || path.join(repository, 'build', 'src', 'slo');
const site = process.env.SLO_SITE || path.join(repository, 'out', 'web');
const fullList = process.env.SLO_FULL_LIST || '/usr/share/dict/polish';
const screenshots = process.env.SLO_SCREENSHOTS || path.join(repository, 'out', 'web-screenshots');
const sample = path.join(repository, 'data', 'slowa-win.txt');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'slo-web-test-'));
const conversionTimeout = 180_000;

// Test lists, made from the sample and the full list.
function prepareLists() {
  const lists = { sample };
  lists.sampleUtf8 = path.join(work, 'slowa-utf8.txt');
  fs.writeFileSync(lists.sampleUtf8, execFileSync('iconv', ['-f', 'windows-1250', '-t', 'utf-8', sample], { maxBuffer: 1 << 30 }));
  lists.fullUtf8 = fullList;
  lists.fullWindows1250 = path.join(work, 'polish-win.txt');
  fs.writeFileSync(lists.fullWindows1250, execFileSync('iconv', ['-f', 'utf-8', '-t', 'windows-1250', fullList], { maxBuffer: 1 << 30 }));
  // U+0443 (Cyrillic u) has no Windows-1250 form.
  lists.cyrillic = path.join(work, 'cyrylica.txt');
  fs.writeFileSync(lists.cyrillic, 'kot\nkotу\npies\n');
  lists.empty = path.join(work, 'pusta.txt');
  fs.writeFileSync(lists.empty, '');
  return lists;
}

// slo as a user runs it, in the list's folder so that it names the list as the page does.
function runSlo(args, folder) {
  const started = process.hrtime.bigint();
  const result = spawnSync(sloBinary, args, { cwd: folder, encoding: 'utf8', maxBuffer: 1 << 30 });
  return { ...result, seconds: Number(process.hrtime.bigint() - started) / 1e9 };
}

function nativeConvert(list, flags) {
  const dictionary = path.join(work, 'native.slo');
  const run = runSlo(['convert', path.basename(list), dictionary, ...flags], path.dirname(list));
  assert.equal(run.status, 0, run.stderr);
  const bytes = fs.readFileSync(dictionary);
  const info = runSlo(['info', dictionary], work).stdout;
  return { bytes, log: run.stdout, seconds: run.seconds, words: Number(/^words: (\d+)$/m.exec(info)[1]) };
}

// Words of a Windows-1250 list longer than length bytes, as stage 1 reads
// lines: a last line without a line feed is no word.
function wordsLongerThan(list, length) {
  const lines = fs.readFileSync(list, 'latin1').split('\n').slice(0, -1);
  return lines.filter((line) => line.replace(/\r$/, '').length > length).length;
}

// Timings are the only part of the log that may differ from run to run.
function comparableLog(text) {
  return text.replace(/\b\d+ sekund/g, 'N sekund').replace(/\bin \d+ seconds/g, 'in N seconds').trimEnd();
}

function flagsOf(options) {
  const flags = [];
  if (options.utf8) flags.push('--encoding', 'utf-8');
  if (options.maxLength) flags.push('--max-length', String(options.maxLength));
  if (options.skipUnplayable) flags.push('--skip-unplayable');
  if (options.minimal) flags.push('--minimal');
  return flags;
}

let browser;
let server;
let page;
let downloads;
let lists;
const pageRequests = [];
const pageErrors = [];

// Every download of the page lands in its own folder.
async function allowDownloads() {
  const session = await browser.target().createCDPSession();
  const finished = new Map();
  session.on('Browser.downloadProgress', (event) => {
    if (event.state === 'completed' || event.state === 'canceled') finished.get(event.guid)?.(event.state);
  });
  const started = [];
  session.on('Browser.downloadWillBegin', (event) => {
    started.push(new Promise((resolve) => finished.set(event.guid, (state) => resolve({ state, name: event.suggestedFilename }))));
  });
  return {
    async take(folder, click) {
      fs.mkdirSync(folder, { recursive: true });
      await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
      const count = started.length;
      await click();
      const deadline = Date.now() + 20_000;
      while (started.length === count && Date.now() < deadline) await new Promise((resolve) => setTimeout(resolve, 20));
      assert.ok(started.length > count, 'no download began');
      const { state, name } = await started[count];
      assert.equal(state, 'completed');
      return { name, bytes: fs.readFileSync(path.join(folder, name)) };
    },
    started: () => started.length,
  };
}

async function openPage() {
  await page.goto(server.origin + '/');
  await page.waitForSelector('body[data-ready]', { timeout: 30_000 });
}

async function pickList(list, forceEncoding) {
  await page.$eval('#list-name', (element) => { element.textContent = ''; });
  await page.$eval('#list-file', (input) => { input.value = ''; });
  const input = await page.$('#list-file');
  await input.uploadFile(list);
  await page.waitForFunction((name) => document.getElementById('list-name').textContent.startsWith(name) &&
    !document.getElementById('options').disabled, { timeout: 60_000 }, path.basename(list));
  const detected = await page.$eval('input[name=encoding]:checked', (radio) => radio.value);
  if (forceEncoding) await page.click(`input[name=encoding][value="${forceEncoding}"]`);
  return detected;
}

async function setOptions(options) {
  await page.$eval('#max-length', (input, value) => { input.value = value; }, String(options.maxLength || 15));
  for (const [id, on] of [['skip-unplayable', !!options.skipUnplayable], ['minimal', !!options.minimal]])
    await page.$eval('#' + id, (box, value) => { box.checked = value; }, on);
}

// Converts the picked list; the state the progress ends in, the log and the summary's counts.
async function convertPicked() {
  const started = Date.now();
  await page.click('#convert-button');
  await page.waitForSelector('#progress[data-state=done], #progress[data-state=refused]', { timeout: conversionTimeout });
  const wallSeconds = (Date.now() - started) / 1000;
  return page.evaluate((wall) => ({
    state: document.getElementById('progress').dataset.state,
    log: document.getElementById('log').textContent,
    refused: document.getElementById('refused').checkVisibility() ? document.getElementById('refused').textContent : null,
    resultShown: document.getElementById('result').checkVisibility(),
    progressShown: document.getElementById('progress').checkVisibility(),
    href: document.getElementById('download').getAttribute('href'),
    counts: { ...document.getElementById('summary').dataset },
    wallSeconds: wall,
  }), wallSeconds);
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}: run scripts/build-web.sh`);
  assert.ok(fs.existsSync(sloBinary), `no native slo at ${sloBinary}`);
  lists = prepareLists();
  fs.mkdirSync(screenshots, { recursive: true });
  server = await serveFolder(site);
  browser = await launchBrowser();
  page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 900 });
  page.on('request', (request) => pageRequests.push(request.url()));
  page.on('pageerror', (error) => pageErrors.push(error.message));
  downloads = await allowDownloads();
  await openPage();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.server.close();
  fs.rmSync(work, { recursive: true, force: true });
  assert.deepEqual(pageErrors, [], 'errors in the page');
});

describe('a list converted in the page', () => {
  const cases = [
    { name: 'the sample (Windows-1250)', list: 'sample', windows1250: 'sample', detected: 'windows-1250', options: {} },
    { name: 'the sample as UTF-8', list: 'sampleUtf8', windows1250: 'sample', detected: 'utf-8', options: { utf8: true } },
    { name: 'the sample, words of up to 7 letters, playable only', list: 'sample', windows1250: 'sample', detected: 'windows-1250',
      options: { maxLength: 7, skipUnplayable: true } },
    { name: 'the sample, minimal layout', list: 'sampleUtf8', windows1250: 'sample', detected: 'utf-8', options: { utf8: true, minimal: true } },
    { name: 'the full list (UTF-8)', list: 'fullUtf8', windows1250: 'fullWindows1250', detected: 'utf-8', options: { utf8: true }, timed: true },
    { name: 'the full list (Windows-1250)', list: 'fullWindows1250', windows1250: 'fullWindows1250', detected: 'windows-1250', options: {}, timed: true },
  ];
  for (const testCase of cases) {
    it(`gives the bytes and the log of slo convert: ${testCase.name}`, { timeout: conversionTimeout * 2 }, async () => {
      const list = lists[testCase.list];
      const native = nativeConvert(list, flagsOf(testCase.options));
      assert.equal(await pickList(list), testCase.detected);
      await setOptions(testCase.options);
      const result = await convertPicked();
      assert.equal(result.state, 'done', result.log);
      assert.ok(result.resultShown && result.progressShown && result.refused === null);
      assert.equal(comparableLog(result.log), comparableLog(native.log));

      await page.$eval('#dictionary-name', (input) => { input.value = ''; });
      await page.type('#dictionary-name', 'moj słownik.slo');

      const download = await downloads.take(path.join(work, 'downloads', testCase.list + Date.now()), () => page.click('#download'));
      assert.equal(download.name, 'moj słownik.slo');
      assert.ok(download.bytes.equals(native.bytes), `downloaded ${download.bytes.length} bytes, native ${native.bytes.length}`);

      const nativeUnplayable = /^(\d+) words hold a letter/m.exec(native.log);
      assert.deepEqual(
        { bytes: result.counts.bytes, words: result.counts.words, tooLong: result.counts.tooLong, unplayable: result.counts.unplayable },
        { bytes: String(native.bytes.length), words: String(native.words),
          tooLong: String(wordsLongerThan(lists[testCase.windows1250], testCase.options.maxLength || 15)),
          unplayable: nativeUnplayable ? nativeUnplayable[1] : '0' });
      if (testCase.timed) {
        console.log(`# ${testCase.name}: ${result.counts.seconds} s in the page's worker (${result.wallSeconds.toFixed(2)} s ` +
          `from the click to the result), ${native.seconds.toFixed(2)} s native slo convert`);
        await page.screenshot({ path: path.join(screenshots, `converted-${testCase.list}.png`), fullPage: true });
      }
    });
  }
});

describe('a list the page refuses', () => {
  const cases = [
    { name: 'a character without a Windows-1250 form', list: 'cyrillic', detected: 'utf-8',
      message: 'slo: cyrylica.txt: line 2, column 4: U+0443 has no Windows-1250 form; nothing written' },
    { name: 'a Windows-1250 list read as UTF-8', list: 'sample', detected: 'windows-1250', force: 'utf-8',
      message: 'slo: slowa-win.txt: line 3, column 5: not UTF-8; nothing written' },
    { name: 'an empty list', list: 'empty', detected: 'windows-1250',
      message: 'slo: pusta.txt holds no word of at most 15 bytes, and a dictionary needs at least one; nothing written' },
  ];
  for (const testCase of cases) {
    it(`shows slo's message and offers no download: ${testCase.name}`, { timeout: conversionTimeout }, async () => {
      const list = lists[testCase.list];
      const utf8 = (testCase.force || testCase.detected) === 'utf-8';
      const native = runSlo(['convert', path.basename(list), path.join(work, 'refused.slo'), ...(utf8 ? ['--encoding', 'utf-8'] : [])],
        path.dirname(list));
      assert.equal(native.status, 1);
      // slo's report, or the stage's last line when the stage stopped by itself.
      assert.equal(native.stderr.trim() || native.stdout.trimEnd().split('\n').pop(), testCase.message);
      assert.equal(await pickList(list, testCase.force), testCase.detected);
      await setOptions({});
      const downloadsBefore = downloads.started();
      const result = await convertPicked();
      assert.equal(result.state, 'refused');
      assert.ok(result.refused.includes(testCase.message), result.refused);
      assert.equal(result.resultShown, false);
      assert.equal(result.progressShown, false);
      assert.equal(result.href, null);
      assert.equal(downloads.started(), downloadsBefore);
      if (testCase.list === 'cyrillic') await page.screenshot({ path: path.join(screenshots, 'refused.png'), fullPage: true });
    });
  }
});

describe('the page at work', () => {
  it('takes a list dropped on it', { timeout: conversionTimeout }, async () => {
    const native = nativeConvert(lists.sampleUtf8, ['--encoding', 'utf-8']);
    await page.$eval('#list-name', (element) => { element.textContent = ''; });
    await page.evaluate((bytes, name) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], name));
      document.getElementById('list-drop').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, [...fs.readFileSync(lists.sampleUtf8)], 'upuszczona.txt');
    await page.waitForFunction(() => document.getElementById('list-name').textContent.startsWith('upuszczona.txt') &&
      !document.getElementById('options').disabled, { timeout: 60_000 });
    assert.equal(await page.$eval('input[name=encoding]:checked', (radio) => radio.value), 'utf-8');
    await setOptions({});
    const result = await convertPicked();
    assert.equal(result.state, 'done', result.log);
    assert.equal(result.counts.bytes, String(native.bytes.length));
  });

  it('stops a conversion when asked, with no download', { timeout: conversionTimeout }, async () => {
    assert.equal(await pickList(lists.fullWindows1250), 'windows-1250');
    await setOptions({});
    await page.click('#convert-button');
    await page.waitForSelector('#progress[data-state=running]');
    await page.click('#convert-button');
    await page.waitForSelector('#progress[data-state=refused]', { timeout: 10_000 });
    const shown = await page.evaluate(() => ({
      refused: document.getElementById('refused').textContent,
      result: document.getElementById('result').checkVisibility(),
      button: document.getElementById('convert-button').textContent,
    }));
    assert.deepEqual(shown, { refused: 'Przerwano; nie zapisano słownika.', result: false, button: 'Zamień na słownik' });
  });
});

describe('a dictionary read in the page', () => {
  let dictionary;
  let nativeWords;
  before(() => {
    dictionary = path.join(work, 'slownik.slo');
    assert.equal(runSlo(['convert', sample, dictionary], work).status, 0);
    nativeWords = runSlo(['words', dictionary, '--encoding', 'utf-8'], work).stdout.split('\n').slice(0, -1);
  });

  async function readInPage(file) {
    await page.$eval('#info', (element) => { element.hidden = true; });
    await page.$eval('#dictionary-file', (input) => { input.value = ''; });
    await (await page.$('#dictionary-file')).uploadFile(file);
    await page.waitForSelector('#info:not([hidden])', { timeout: 60_000 });
    return page.$eval('#info', (element) => element.textContent);
  }

  async function searchInPage(query, mode) {
    await page.select('#mode', mode);
    await page.$eval('#query', (input) => { input.value = ''; });
    if (query) await page.type('#query', query);
    await page.$eval('#query', (input) => input.dispatchEvent(new Event('input')));
    await page.waitForFunction((wanted) => document.getElementById('found').dataset.query === wanted, { timeout: 30_000 },
      mode + ':' + query);
    return page.evaluate(() => ({
      total: Number(document.getElementById('found').dataset.total),
      shown: [...document.querySelectorAll('#words li')].map((item) => item.textContent),
    }));
  }

  it('shows what slo info shows', { timeout: 60_000 }, async () => {
    const info = await readInPage(dictionary);
    assert.equal(info, runSlo(['info', dictionary], work).stdout.trimEnd());
  });

  it('finds the words slo words lists', { timeout: 60_000 }, async () => {
    await readInPage(dictionary);
    assert.equal(Number(await page.$eval('#search', (element) => element.dataset.count)), nativeWords.length);
    const searches = [
      ['', 'contains', () => true],
      ['kot', 'starts', (word) => word.startsWith('kot')],
      ['ość', 'ends', (word) => word.endsWith('ość')],
      ['rz', 'contains', (word) => word.includes('rz')],
      ['kot', 'equals', (word) => word === 'kot'],
      ['?', 'starts', (word) => word.startsWith('?')],
    ];
    for (const [query, mode, matches] of searches) {
      const expected = nativeWords.filter(matches);
      const found = await searchInPage(query, mode);
      assert.equal(found.total, expected.length, `${mode} "${query}"`);
      assert.deepEqual(found.shown, expected.slice(0, 200), `${mode} "${query}"`);
    }
    await searchInPage('kot', 'starts');
    await page.screenshot({ path: path.join(screenshots, 'dictionary.png'), fullPage: true });
  });

  it('reads the dictionary just converted', { timeout: 60_000 }, async () => {
    assert.equal(await pickList(sample), 'windows-1250');
    await setOptions({});
    assert.equal((await convertPicked()).state, 'done');
    await page.$eval('#info', (element) => { element.hidden = true; });
    await page.click('#browse-result');
    await page.waitForSelector('#info:not([hidden])', { timeout: 60_000 });
    assert.equal(await page.$eval('#info', (element) => element.textContent), runSlo(['info', dictionary], work).stdout.trimEnd());
  });

  it('tells why a file that is no dictionary cannot be listed', { timeout: 60_000 }, async () => {
    const bad = path.join(work, 'losowy.slo');
    fs.writeFileSync(bad, Buffer.from([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20]));
    const info = await readInPage(bad);
    const native = runSlo(['info', path.basename(bad)], work);
    assert.equal(native.status, 1);
    // The page shows what slo info writes, its one line on standard error last.
    assert.equal(info, (native.stdout + native.stderr).trimEnd());
    const refusal = runSlo(['words', path.basename(bad)], work).stderr.trim();
    assert.ok(refusal.startsWith('slo: losowy.slo is not a well-formed dictionary'), refusal);
    await page.waitForFunction((text) => document.getElementById('found').textContent.includes(text), { timeout: 10_000 }, refusal);
    assert.equal(await page.$$eval('#words li', (items) => items.length), 0);
  });
});

describe('the page offline', () => {
  it('asked for nothing but its own files', () => {
    const own = new Set(['/', '/index.html', '/page.css', '/page.js', '/worker.js', '/slo.js', '/slo.wasm', '/favicon.ico']);
    for (const asked of server.requests) assert.ok(own.has(asked), `the page asked the server for ${asked}`);
    for (const url of pageRequests) assert.ok(url.startsWith(server.origin + '/') || url.startsWith('blob:') || url.startsWith('data:'), url);
  });

  it('converts once loaded, with the network gone', { timeout: conversionTimeout }, async () => {
    await openPage();
    const asked = server.requests.length;
    await page.setOfflineMode(true);
    try {
      assert.equal(await pickList(lists.sample), 'windows-1250');
      await setOptions({});
      const result = await convertPicked();
      assert.equal(result.state, 'done', result.log);
      assert.equal(server.requests.length, asked);
    } finally {
      await page.setOfflineMode(false);
    }
  });

  it('speaks English when asked', { timeout: 60_000 }, async () => {
    await page.click('#language');
    assert.equal(await page.$eval('#convert-button', (button) => button.textContent), 'Convert to a dictionary');
    assert.match(await page.$eval('#summary', (element) => element.textContent), /^Dictionary ready: /);
    await page.screenshot({ path: path.join(screenshots, 'english.png'), fullPage: true });
    await page.click('#language');
    assert.equal(await page.$eval('#convert-button', (button) => button.textContent), 'Zamień na słownik');
  });
});
