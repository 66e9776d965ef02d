// Pictures of the page as it stands, at a laptop's and a phone's size, in
// both of its languages; the page is left in the language and size it was in.
'use strict';

const path = require('node:path');

const sizes = [{ name: '1366x768', width: 1366, height: 768 }, { name: '390x844', width: 390, height: 844 }];

async function pageLanguage(page) {
  return page.evaluate(() => document.documentElement.lang);
}

async function photograph(page, folder, prefix) {
  const first = await pageLanguage(page);
  const viewport = page.viewport();
  const taken = [];
  for (const language of [first, first === 'pl' ? 'en' : 'pl']) {
    if ((await pageLanguage(page)) !== language) await page.click('#language');
    for (const size of sizes) {
      await page.setViewport({ width: size.width, height: size.height });
      const file = path.join(folder, `${prefix}-${language}-${size.name}.png`);
      await page.screenshot({ path: file, fullPage: true });
      taken.push(file);
    }
  }
  if ((await pageLanguage(page)) !== first) await page.click('#language');
  if (viewport) await page.setViewport(viewport);
  return taken;
}

module.exports = { photograph };
