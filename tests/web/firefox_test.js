// The web page in headless firefox (Debian's firefox-esr over WebDriver
// BiDi): the player's main ways through it, against the native slo. The
// downloads are compared by their SHA-256, taken in the page from the
// address the download link holds.
//
// Environment: as page_setup.js reads it.
'use strict';

const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, describe, it } = require('node:test');

const { launchFirefox } = require('./browser');
const { comparison, places, runSlo, speaks } = require('./page_setup');
const { measurePeak } = require('./process_memory');
const { photograph } = require('./screenshots');
const { serveFolder } = require('./static_server');

const { site, fullList, screenshots, sample } = places;
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'slo-firefox-test-'));
const conversionTimeout = 300_000;

function sha256(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex');
}

let browser;
let server;
let page;
const pageErrors = [];

async function openPage(tab) {
  await tab.goto(server.origin + '/');
  await tab.waitForSelector('body[data-ready]', { timeout: 60_000 });
}

async function pickList(list) {
  await page.$eval('#list-file', (input) => { input.value = ''; });
  await page.$eval('#list-name', (element) => { element.textContent = ''; });
  await (await page.$('#list-file')).uploadFile(list);
  await page.waitForFunction((name) => document.getElementById('list-name').textContent.startsWith(name) &&
    !document.getElementById('convert-button').disabled, { timeout: 60_000 }, path.basename(list));
  return page.$eval('input[name=encoding]:checked', (radio) => radio.value);
}

async function finished() {
  await page.waitForSelector('#progress[data-state=done], #progress[data-state=refused]', { timeout: conversionTimeout });
  return page.evaluate(async () => {
    const link = document.getElementById('download');
    const state = document.getElementById('progress').dataset.state;
    let digest = null;
    if (state === 'done') {
      const bytes = await (await fetch(link.href)).arrayBuffer();
      digest = [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))].map((byte) => byte.toString(16).padStart(2, '0')).join('');
    }
    return { state, digest, name: link.download, refusal: document.getElementById('refusal-text').textContent,
      log: document.getElementById('log').textContent };
  });
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no page in ${site}: run scripts/build-web.sh`);
  fs.mkdirSync(screenshots, { recursive: true });
  server = await serveFolder(site);
  browser = await launchFirefox();
  page = await browser.newPage();
  await speaks(page, ['pl-PL', 'pl']);
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await page.setViewport({ width: 1000, height: 900 });
  await openPage(page);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.server.close();
  fs.rmSync(work, { recursive: true, force: true });
  assert.deepEqual(pageErrors, [], 'errors in the page');
});

describe('the page in firefox', () => {
  it('opens in English for a browser that asks for another language', { timeout: 60_000 }, async () => {
    const tab = await browser.newPage();
    try {
      await speaks(tab, ['en-GB', 'en']);
      await openPage(tab);
      assert.equal(await tab.$eval('#convert-button', (button) => button.textContent), 'Convert to a dictionary');
    } finally {
      await tab.close();
    }
  });

  it('converts as slo convert does, on a double click, and names the download', { timeout: conversionTimeout }, async () => {
    const dictionary = path.join(work, 'sample.slo');
    assert.equal(runSlo(['convert', sample, dictionary], work).status, 0);
    assert.equal(await pickList(sample), 'windows-1250');
    await page.click('#convert-button', { count: 2 });
    const result = await finished();
    assert.equal(result.state, 'done', result.log);
    assert.equal(result.digest, sha256(fs.readFileSync(dictionary)));
    await page.$eval('#dictionary-name', (input) => {
      input.value = 'mój słownik';
      input.dispatchEvent(new Event('input'));
    });
    assert.equal(await page.$eval('#download', (link) => link.download), 'mój słownik.slo');
  });

  it('converts Debian\'s list as slo convert does', { timeout: conversionTimeout }, async () => {
    const dictionary = path.join(work, 'full.slo');
    const native = runSlo(['convert', path.basename(fullList), dictionary, '--encoding', 'utf-8'], path.dirname(fullList), true);
    assert.equal(native.status, 0, native.stderr);
    assert.equal(await pickList(fullList), 'utf-8');
    const { result, peak } = await measurePeak(browser.process().pid, async () => {
      const clicked = Date.now();
      await page.click('#convert-button');
      await page.waitForSelector('#progress[data-state=done], #progress[data-state=refused]', { timeout: conversionTimeout });
      const seconds = (Date.now() - clicked) / 1000;
      return { seconds, ...(await finished()) };
    });
    assert.equal(result.state, 'done', result.log);
    assert.equal(result.digest, sha256(fs.readFileSync(dictionary)));
    console.log(comparison('firefox, the full list (UTF-8)', { seconds: result.seconds, peak }, native));
  });

  it('explains a letter without a Windows-1250 form and leaves those words out when asked', { timeout: conversionTimeout }, async () => {
    const list = path.join(work, 'cyrylica.txt');
    fs.writeFileSync(list, 'kot\nkotу\npies\n');
    assert.equal(await pickList(list), 'utf-8');
    await page.click('#convert-button');
    const refused = await finished();
    assert.equal(refused.state, 'refused');
    assert.match(refused.refusal, /litery „у” \(U\+0443\) z wiersza 2 .* Wierszy z takimi literami jest 1\./);
    assert.ok(refused.log.includes("slo: cyrylica.txt: line 2, column 4: 'у' (U+0443) has no Windows-1250 form; nothing written"), refused.log);
    await page.click('#refusal-action');
    const converted = await finished();
    assert.equal(converted.state, 'done', converted.log);
    const kept = path.join(work, 'kept.txt');
    fs.writeFileSync(kept, 'kot\npies\n');
    assert.equal(runSlo(['convert', kept, path.join(work, 'kept.slo')], work).status, 0);
    assert.equal(converted.digest, sha256(fs.readFileSync(path.join(work, 'kept.slo'))));
  });

  it('finds what slo find finds, in the dictionary just converted', { timeout: conversionTimeout }, async () => {
    assert.equal(await pickList(fullList), 'utf-8');
    await page.click('#convert-button');
    assert.equal((await finished()).state, 'done');
    await page.click('#browse-result');
    await page.waitForSelector('#search:not([hidden])', { timeout: 60_000 });
    const dictionary = path.join(work, 'full.slo');
    for (const [query, mode, pattern] of [['k?t', 'equals', 'k?t'], ['żółw', 'contains', '*żółw*']]) {
      await page.select('#mode', mode);
      await page.$eval('#query', (input, value) => {
        input.value = value;
        input.dispatchEvent(new Event('input'));
      }, query);
      await page.waitForFunction((wanted) => document.getElementById('found').dataset.query === wanted, { timeout: 30_000 },
        mode + ':' + query);
      const expected = runSlo(['find', dictionary, pattern, '--encoding', 'utf-8'], work).stdout.split('\n').slice(0, -1);
      assert.ok(expected.length > 0, pattern);
      const found = await page.evaluate(() => ({ total: Number(document.getElementById('found').dataset.total),
        shown: [...document.querySelectorAll('#words li')].map((item) => item.textContent) }));
      assert.equal(found.total, expected.length, pattern);
      assert.deepEqual(found.shown, expected.slice(0, 200), pattern);
    }
    await photograph(page, screenshots, 'firefox');
  });

});
