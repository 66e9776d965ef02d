// The web page in headless chromium, against the native slo: lists
// converted through the page's own file input give the same dictionary
// bytes and the same log as `slo convert`; refused lists offer no download;
// a dictionary read in the page shows what `slo info` and `slo words` show.
//
// Environment: as page_setup.js reads it.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, describe, it } = require('node:test');

const { launchBrowser } = require('./browser');
const { comparison, places, runSlo, speaks } = require('./page_setup');
const { measurePeak } = require('./process_memory');
const { photograph } = require('./screenshots');
const { serveFolder } = require('./static_server');

const { sloBinary, site, fullList, screenshots, sample } = places;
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
  fs.writeFileSync(lists.cyrillic, 'kot\nkotу\npies\nуж\n');
  lists.empty = path.join(work, 'pusta.txt');
  fs.writeFileSync(lists.empty, '');
  // Random words share few of their tails: more records than the game holds.
  lists.tooLarge = path.join(work, 'losowe.txt');
  // 420,000 of them need some 2.2 million records in the stages' layout and 1.7 million in the smallest one.
  let state = 12345;
  const random = () => {
    state ^= state << 13;
    state ^= state >>> 17;
    state ^= state << 5;
    return (state >>> 0) / 4294967296;
  };
  const words = [];
  for (let count = 0; count < 420_000; ++count) {
    let word = '';
    for (let length = 8 + Math.floor(random() * 7); length > 0; --length) word += 'abcdefghijklmnoprstuwyz'[Math.floor(random() * 23)];
    words.push(word);
  }
  fs.writeFileSync(lists.tooLarge, words.join('\n') + '\n');
  return lists;
}

// slo convert in the list's folder, so that it names the list as the page
// does; with its peak memory when measured.
function nativeConvert(list, flags, measured) {
  const dictionary = path.join(work, 'native.slo');
  const run = runSlo(['convert', path.basename(list), dictionary, ...flags], path.dirname(list), measured);
  assert.equal(run.status, 0, run.stderr);
  const bytes = fs.readFileSync(dictionary);
  const info = runSlo(['info', dictionary], work).stdout;
  return { bytes, log: run.stdout, seconds: run.seconds, peak: run.peak, words: Number(/^words: (\d+)$/m.exec(info)[1]) };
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
  await speaks(page, ['pl-PL', 'pl']);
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
      const native = nativeConvert(list, flagsOf(testCase.options), testCase.timed);
      assert.equal(await pickList(list), testCase.detected);
      await setOptions(testCase.options);
      const { result, peak } = await measurePeak(browser.process().pid, convertPicked);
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
        console.log(comparison(testCase.name, { seconds: result.wallSeconds, workerSeconds: result.counts.seconds, peak }, native));
        await page.screenshot({ path: path.join(screenshots, `converted-${testCase.list}.png`), fullPage: true });
      }
    });
  }
});

describe('a list the page refuses', () => {
  const cases = [
    { name: 'a character without a Windows-1250 form', list: 'cyrillic', detected: 'utf-8',
      message: "slo: cyrylica.txt: 2 lines hold a character without a Windows-1250 form: line 2, column 4: 'у' (U+0443); " +
        "line 4, column 1: 'у' (U+0443); nothing written (--skip-unconvertible leaves out the 2 words holding them)",
      sentence: /litery „у” \(U\+0443\) z wiersza 2 .* Wierszy z takimi literami jest 2\./, action: 'Pomiń te słowa i zamień' },
    { name: 'a Windows-1250 list read as UTF-8', list: 'sample', detected: 'windows-1250', force: 'utf-8',
      message: 'slo: slowa-win.txt: line 3, column 5: not UTF-8; nothing written',
      sentence: /wiersz 3, kolumna 5 nie jest zapisany w UTF-8\. .*wybierz to kodowanie/, action: 'Czytaj jako Windows-1250 i zamień' },
    { name: 'an empty list', list: 'empty', detected: 'windows-1250', message: 'BRAK SLOW',
      sentence: /^Nie zapisano słownika: na liście nie zostało żadne słowo\./, action: null },
    { name: 'a list over the records the game holds', list: 'tooLarge', detected: 'windows-1250', message: 'ZA DUZO WEZLOW',
      sentence: /^Nie zapisano słownika: potrzebowałby (ponad 2\s000\s000 rekordów, a więcej gra nie mieści|\d[\d\s]+ rekordów, a gra mieści najwyżej 2\s000\s000)\. Najmniejszy układ pliku się zmieści \(\d[\d\s]+ rekordów\): zaznacz go i zamień jeszcze raz\.$/,
      action: 'Zamień w najmniejszym układzie' },
  ];
  for (const testCase of cases) {
    it(`says why in the page's words, keeps slo's message and offers no download: ${testCase.name}`, { timeout: conversionTimeout }, async () => {
      const list = lists[testCase.list];
      const utf8 = (testCase.force || testCase.detected) === 'utf-8';
      const native = runSlo(['convert', path.basename(list), path.join(work, 'refused.slo'), ...(utf8 ? ['--encoding', 'utf-8'] : [])],
        path.dirname(list));
      assert.equal(native.status, 1);
      // slo's report, or the stage's last line when the stage stopped by itself,
      // its one explaining line then on standard error.
      const stopped = /^[A-Z ]+$/.test(testCase.message);
      assert.equal(stopped ? native.stdout.trimEnd().split('\n').pop() : native.stderr.trim(), testCase.message);
      if (stopped) assert.match(native.stderr, /^slo: [^\n]*; nothing written( \(--minimal [^\n]*\))?\n$/);
      assert.equal(await pickList(list, testCase.force), testCase.detected);
      await setOptions({});
      const downloadsBefore = downloads.started();
      const result = await convertPicked();
      assert.equal(result.state, 'refused');
      const shown = await page.evaluate(() => ({
        sentence: document.getElementById('refusal-text').textContent,
        lines: document.getElementById('refusal-lines').textContent,
        action: document.getElementById('refusal-action')?.textContent ?? null,
        announced: document.getElementById('announce').textContent,
      }));
      assert.match(shown.sentence, testCase.sentence);
      assert.ok(shown.lines.includes(testCase.message), shown.lines);
      assert.ok(result.log.includes(testCase.message), result.log);
      // The line slo adds on standard error, in the page's log too (naming the page's dictionary).
      if (stopped) assert.ok(result.log.includes(native.stderr.trim().replace(path.join(work, 'refused.slo'), '/slownik.slo')), result.log);
      assert.equal(shown.action, testCase.action);
      assert.equal(shown.announced, shown.sentence);
      assert.equal(result.resultShown, false);
      assert.equal(result.progressShown, false);
      assert.equal(result.href, null);
      assert.equal(downloads.started(), downloadsBefore);
      if (testCase.list === 'tooLarge') {
        const minimal = runSlo(['convert', path.basename(list), path.join(work, 'refused.slo'), '--minimal'], path.dirname(list));
        assert.equal(minimal.status, 0, 'the smallest layout fits');
        const records = /\*\*\* Minimal layout: (\d+) records/.exec(minimal.stdout)[1];
        assert.match(shown.sentence, new RegExp(`zmieści \\(${Number(records).toLocaleString('pl-PL')} rekordów\\)`));
      }
      await page.screenshot({ path: path.join(screenshots, `refused-${testCase.list}.png`), fullPage: true });
    });
  }

  it('converts the list without the words it named, when asked, as slo convert --skip-unconvertible does', { timeout: conversionTimeout }, async () => {
    const native = nativeConvert(lists.cyrillic, ['--encoding', 'utf-8', '--skip-unconvertible']);
    assert.equal(await pickList(lists.cyrillic), 'utf-8');
    await setOptions({});
    assert.equal((await convertPicked()).state, 'refused');
    await page.click('#refusal-action');
    await page.waitForSelector('#progress[data-state=done], #progress[data-state=refused]', { timeout: conversionTimeout });
    const shown = await page.evaluate(() => ({ counts: { ...document.getElementById('summary').dataset },
      summary: document.getElementById('summary').textContent, log: document.getElementById('log').textContent }));
    assert.equal(comparableLog(shown.log), comparableLog(native.log));
    assert.equal(shown.counts.bytes, String(native.bytes.length));
    assert.equal(shown.counts.unencodableLeftOut, '2');
    assert.match(shown.summary, /Pominięte wiersze z literą spoza Windows-1250: 2\./);
  });

  it('reads the list as Windows-1250 when asked after a refusal', { timeout: conversionTimeout }, async () => {
    assert.equal(await pickList(lists.sample, 'utf-8'), 'windows-1250');
    await setOptions({});
    assert.equal((await convertPicked()).state, 'refused');
    await page.click('#refusal-action');
    await page.waitForSelector('#progress[data-state=done]', { timeout: conversionTimeout });
    assert.equal(await page.$eval('input[name=encoding]:checked', (radio) => radio.value), 'windows-1250');
  });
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
    await page.click('#stop-button');
    await page.waitForSelector('#progress[data-state=refused]', { timeout: 10_000 });
    const shown = await page.evaluate(() => ({
      refused: document.getElementById('refusal-text').textContent,
      result: document.getElementById('result').checkVisibility(),
      stop: document.getElementById('stop-button').checkVisibility(),
      convert: !document.getElementById('convert-button').disabled,
    }));
    assert.deepEqual(shown, { refused: 'Przerwano; nie zapisano słownika.', result: false, stop: false, convert: true });
  });

  it('converts on a double click, keeping the list and the options of the run while it lasts', { timeout: conversionTimeout }, async () => {
    const native = nativeConvert(lists.fullWindows1250, []);
    assert.equal(await pickList(lists.fullWindows1250), 'windows-1250');
    await setOptions({});
    await page.click('#convert-button', { count: 2 });
    await page.waitForSelector('#progress[data-state=running]');
    const during = await page.evaluate(() => ({
      options: document.getElementById('options').disabled,
      convert: document.getElementById('convert-button').disabled,
      listInput: document.getElementById('list-file').disabled,
      stop: document.getElementById('stop-button').checkVisibility(),
    }));
    assert.deepEqual(during, { options: true, convert: true, listInput: true, stop: true });
    // A list dropped meanwhile is turned away, saying so, and the run goes on with its own.
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['inna\n'], 'inna.txt'));
      document.getElementById('list-drop').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    });
    assert.equal(await page.$eval('#busy-note', (note) => note.checkVisibility() && note.textContent),
      'Trwa zamiana: inną listę wybierzesz po jej końcu albo po przerwaniu.');
    await page.waitForSelector('#progress[data-state=done], #progress[data-state=refused]', { timeout: conversionTimeout });
    assert.equal(await page.$eval('#progress', (progress) => progress.dataset.state), 'done');
    assert.equal(await page.$eval('#summary', (summary) => summary.dataset.bytes), String(native.bytes.length));
    assert.match(await page.$eval('#list-name', (name) => name.textContent), /^polish-win\.txt/);
    assert.equal(await page.$eval('#busy-note', (note) => note.checkVisibility()), false);
  });

  it('tells to choose UTF-8 where slo convert tells to use --encoding utf-8', { timeout: conversionTimeout }, async () => {
    const native = runSlo(['convert', path.basename(lists.sampleUtf8), path.join(work, 'hint.slo')], path.dirname(lists.sampleUtf8));
    assert.equal(native.status, 0, native.stderr);
    const hint = 'The list looks like UTF-8: to read it as such, use --encoding utf-8.';
    assert.ok(native.stdout.includes(hint), native.stdout);
    assert.equal(await pickList(lists.sampleUtf8, 'windows-1250'), 'utf-8');
    await setOptions({});
    const result = await convertPicked();
    assert.equal(result.state, 'done', result.log);
    assert.ok(result.log.includes(hint), result.log);
    assert.match(await page.$eval('#summary', (summary) => summary.textContent),
      /Lista wygląda na zapisaną w UTF-8: wybierz kodowanie UTF-8 i zamień jeszcze raz/);
  });

  it('names the download as the game expects', async () => {
    const cases = [['mój słownik', 'mój słownik.slo'], ['x.txt', 'x.txt.slo'], ['..', 'slownik.slo'], ['', 'slownik.slo'],
      ['a/b\\c.SLO', 'a_b_c.SLO'], ['  gra.slo ', 'gra.slo']];
    for (const [typed, expected] of cases) {
      await page.$eval('#dictionary-name', (input, value) => {
        input.value = value;
        input.dispatchEvent(new Event('input'));
      }, typed);
      assert.equal(await page.$eval('#download', (link) => link.download), expected, typed);
    }
  });
});

describe('a dictionary read in the page', () => {
  let dictionary;
  before(() => {
    dictionary = path.join(work, 'slownik.slo');
    assert.equal(runSlo(['convert', sample, dictionary], work).status, 0);
  });

  async function readInPage(file) {
    await page.$eval('#facts-box', (element) => { element.hidden = true; });
    await page.$eval('#dictionary-file', (input) => { input.value = ''; });
    await (await page.$('#dictionary-file')).uploadFile(file);
    await page.waitForSelector('#facts-box:not([hidden])', { timeout: 60_000 });
    return page.evaluate(() => ({
      facts: [...document.querySelectorAll('#facts li')].map((item) => item.textContent),
      info: document.getElementById('info').textContent,
      searchShown: document.getElementById('search').checkVisibility(),
    }));
  }

  async function searchInPage(query, mode) {
    await page.select('#mode', mode);
    await page.$eval('#query', (input) => { input.value = ''; });
    if (query) await page.type('#query', query);
    await page.$eval('#query', (input) => input.dispatchEvent(new Event('input')));
    await page.waitForFunction((wanted) => document.getElementById('found').dataset.query === wanted, { timeout: 30_000 },
      mode + ':' + query);
    return page.evaluate(() => ({
      total: document.getElementById('found').dataset.total,
      found: document.getElementById('found').textContent,
      shown: [...document.querySelectorAll('#words li')].map((item) => item.textContent),
    }));
  }

  it('says what slo info says, in the page\'s language, and keeps slo info\'s lines', { timeout: 60_000 }, async () => {
    const native = runSlo(['info', dictionary], work).stdout;
    const field = (name) => new RegExp(`^${name}: (.*)$`, 'm').exec(native)[1];
    const shown = await readInPage(dictionary);
    assert.equal(shown.info, native.trimEnd());
    const [longest, example] = /^(\d+) letters \((.*)\)$/.exec(field('longest word')).slice(1);
    assert.deepEqual(shown.facts, [
      `Rekordy: ${Number(field('records')).toLocaleString('pl-PL')}.`,
      `Słowa: ${Number(field('words')).toLocaleString('pl-PL')}.`,
      `Pierwsze litery słów: ${field('root letters')}.`,
      `Najdłuższe słowo: ${longest} liter (${example}).`,
      'Plik jest poprawnym słownikiem gry.',
    ]);
    assert.equal(shown.searchShown, true);
  });

  it('finds the words slo find finds', { timeout: 120_000 }, async () => {
    await readInPage(dictionary);
    // The page's query and mode, and the pattern or rack slo find is given for them.
    const searches = [
      ['', 'contains', []],
      ['kot', 'starts', ['kot*']],
      ['ość', 'ends', ['*ość']],
      ['rz', 'contains', ['*rz*']],
      ['k?t', 'contains', ['*k?t*']],
      ['ż*ł', 'starts', ['ż*ł*']],
      ['kot', 'equals', ['kot']],
      ['Z', 'starts', ['Z*']],
      ['?', 'equals', ['?']],
      ['kota', 'rack', ['--rack', 'kota']],
      ['ż?ło', 'rack', ['--rack', 'ż?ło']],
    ];
    for (const [query, mode, args] of searches) {
      const native = runSlo(['find', dictionary, ...args, '--encoding', 'utf-8'], work);
      assert.ok(native.status === 0 || native.status === 1, native.stderr);
      const expected = native.stdout.split('\n').slice(0, -1);
      const found = await searchInPage(query, mode);
      assert.equal(found.total, String(expected.length), `${mode} "${query}"`);
      assert.deepEqual(found.shown, expected.slice(0, 200), `${mode} "${query}"`);
    }
    // Capitals the game has no code for are no letters of a query, as slo find says.
    const native = runSlo(['find', dictionary, '*ŻÓŁW*', '--encoding', 'utf-8'], work);
    assert.equal(native.status, 2);
    assert.match(native.stderr, /'Ż', which is not a letter of the game/);
    const refused = await searchInPage('ŻÓŁW', 'contains');
    assert.deepEqual(refused.shown, []);
    assert.match(refused.found, /^„Ż” nie jest literą gry \(gra zna: a ą b .* X Y Z\)\.$/);
    await searchInPage('k?t', 'contains');
    await photograph(page, screenshots, 'chromium');
  });

  it('reads the dictionary just converted, bringing the reader into view', { timeout: 60_000 }, async () => {
    assert.equal(await pickList(sample), 'windows-1250');
    await setOptions({});
    assert.equal((await convertPicked()).state, 'done');
    await page.$eval('#facts-box', (element) => { element.hidden = true; });
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.click('#browse-result');
    await page.waitForSelector('#facts-box:not([hidden])', { timeout: 60_000 });
    // At the top of the window once its words are shown.
    await page.waitForFunction(() => {
      const top = document.getElementById('read').getBoundingClientRect().top;
      return top >= 0 && top < 50;
    }, { timeout: 10_000 });
    const shown = await page.evaluate(() => ({
      info: document.getElementById('info').textContent,
      focused: document.activeElement.id,
    }));
    assert.equal(shown.info, runSlo(['info', dictionary], work).stdout.trimEnd());
    assert.equal(shown.focused, 'read');
  });

  it('tells why a file that is no dictionary cannot be searched, and offers no search', { timeout: 60_000 }, async () => {
    const bad = path.join(work, 'losowy.slo');
    fs.writeFileSync(bad, Buffer.from([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20]));
    const shown = await readInPage(bad);
    const native = runSlo(['info', path.basename(bad)], work);
    assert.equal(native.status, 1);
    // What slo info writes, its one line on standard error last.
    assert.equal(shown.info, (native.stdout + native.stderr).trimEnd());
    assert.equal(shown.searchShown, false);
    assert.match(native.stdout, /record 0 is not the sentinel/);
    assert.ok(shown.facts.includes('To nie jest poprawny słownik gry:'), shown.facts.join('\n'));
    assert.ok(shown.facts.includes('• rekord 0 nie jest rekordem początkowym'), shown.facts.join('\n'));
    assert.equal(shown.facts.at(-1), 'W tym pliku nie da się szukać słów.');
    assert.ok(shown.facts.every((fact) => !/\brecords?\b/.test(fact)), shown.facts.join('\n'));
    await page.screenshot({ path: path.join(screenshots, 'not-a-dictionary.png'), fullPage: true });
  });
});

describe('the page offline', () => {
  it('asked for nothing but its own files', () => {
    const own = new Set(['/', '/index.html', '/page.css', '/page.js', '/worker.js', '/slo.js', '/slo.wasm', '/favicon.ico',
      '/service-worker.js']);
    for (const asked of server.requests) assert.ok(own.has(asked), `the page asked the server for ${asked}`);
    for (const url of pageRequests) assert.ok(url.startsWith(server.origin + '/') || url.startsWith('blob:') || url.startsWith('data:'), url);
  });

  it('converts once loaded, with the network gone', { timeout: conversionTimeout }, async () => {
    await openPage();
    // The browser checks for a newer service worker on its own, outside the
    // page's network: that request is not the page's.
    const pageRequests = () => server.requests.filter((asked) => asked !== '/service-worker.js');
    const asked = pageRequests();
    await page.setOfflineMode(true);
    try {
      assert.equal(await pickList(lists.sample), 'windows-1250');
      await setOptions({});
      const result = await convertPicked();
      assert.equal(result.state, 'done', result.log);
      assert.deepEqual(pageRequests(), asked);
    } finally {
      await page.setOfflineMode(false);
    }
  });

  it('opens again when reloaded offline, from the files of its own build', { timeout: conversionTimeout }, async () => {
    await openPage();
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cacheNames = await page.evaluate(() => caches.keys());
    const key = /const build = '([0-9a-f]{16})'/.exec(fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8'))[1];
    assert.deepEqual(cacheNames, ['slo-page-' + key]);
    await page.setOfflineMode(true);
    try {
      await page.reload();
      await page.waitForSelector('body[data-ready]', { timeout: 30_000 });
      assert.equal(await pickList(lists.sample), 'windows-1250');
      await setOptions({});
      assert.equal((await convertPicked()).state, 'done');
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

describe('the page for other browsers and places', () => {
  it('opens in English for a browser that asks for another language, and remembers a choice', { timeout: 60_000 }, async () => {
    const context = await browser.createBrowserContext();
    try {
      const tab = await context.newPage();
      await speaks(tab, ['de-DE', 'de', 'en']);
      await tab.goto(server.origin + '/');
      await tab.waitForSelector('body[data-ready]', { timeout: 30_000 });
      assert.equal(await tab.$eval('#convert-button', (button) => button.textContent), 'Convert to a dictionary');
      assert.equal(await tab.evaluate(() => document.documentElement.lang), 'en');
      await tab.click('#language');
      await tab.reload();
      await tab.waitForSelector('body[data-ready]', { timeout: 30_000 });
      assert.equal(await tab.$eval('#convert-button', (button) => button.textContent), 'Zamień na słownik');
    } finally {
      await context.close();
    }
  });

  it('opened as a file, says how to open it and keeps its buttons disabled', { timeout: 60_000 }, async () => {
    const tab = await browser.newPage();
    try {
      await speaks(tab, ['pl-PL']);
      await tab.goto('file://' + path.join(site, 'index.html'));
      await tab.waitForSelector('#file-warning:not([hidden])', { timeout: 10_000 });
      const shown = await tab.evaluate(() => ({
        warning: document.getElementById('file-warning').textContent,
        disabled: ['list-file', 'dictionary-file', 'convert-button'].map((id) => document.getElementById(id).disabled),
        loading: document.getElementById('loading').checkVisibility(),
      }));
      assert.match(shown.warning, /^Strona otwarta jako plik \(file:\/\/\).*python3 -m http\.server/);
      assert.deepEqual(shown.disabled, [true, true, true]);
      assert.equal(shown.loading, false);
    } finally {
      await tab.close();
    }
  });
});
