// The page as a file: its size, its embedded font, and that it fetches and stores nothing.
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
import { resolve } from 'node:path';
import { test } from 'node:test';
import {
  Space, desktop, key, openPage, pagePath, readScreen, rowText, sharedBrowser, waitIdle, webBuild,
} from './page_driver.mjs';
import { firstRun } from './run_helpers.mjs';

const session = sharedBrowser();

test('the page is one file of at most 250 KB', () => {
  const size = statSync(pagePath).size;
  assert.ok(size <= 250 * 1024, `compat.html is ${size} bytes`);
});

test('every code page 437 glyph is in the embedded font, at one advance', async () => {
  const glyphs = readFileSync(resolve(webBuild, 'src/web/glyphs.txt'), 'utf8').trim().split(',')
    .map((code) => parseInt(code.slice(2), 16));
  assert.equal(glyphs.length, 256);
  const { page } = await openPage(session.browser);
  // A glyph the font lacks is drawn from another font, whose advance is not DejaVu's 1233/2048 em.
  const widths = await page.evaluate((codes) => {
    const context = document.createElement('canvas').getContext('2d');
    context.font = '2048px "compat text"';
    return codes.map((code) => [code.toString(16), context.measureText(String.fromCodePoint(code)).width]);
  }, glyphs);
  assert.deepEqual(widths.filter(([, width]) => Math.abs(width - 1233) > 0.5), []);
  await page.close();
});

test('the page makes no network request and stores nothing', async () => {
  const { page, requests } = await openPage(session.browser, desktop);
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  await client.send('Network.emulateNetworkConditions',
    { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  for (const k of [...firstRun, key('q', '71'), Space]) {
    await page.keyboard.press(k.name);
  }
  await waitIdle(page);
  assert.match(rowText(await readScreen(page)), /Thank you for taking/);
  const elsewhere = requests.filter((url) => !url.startsWith('file:') && !url.startsWith('data:'));
  assert.deepEqual(elsewhere, [], 'every request is the page itself or data inside it');
  assert.deepEqual(await page.evaluate(() => window.refused), [], 'the page tried to reach nothing');
  const stored = await page.evaluate(async () => ({
    cookies: document.cookie,
    local: localStorage.length,
    session: sessionStorage.length,
    databases: (await indexedDB.databases()).length,
  }));
  assert.deepEqual(stored, { cookies: '', local: 0, session: 0, databases: 0 });
  await page.close();
});

test('the page describes itself, and lets a phone keyboard resize its layout, not only cover it', async () => {
  const { page } = await openPage(session.browser);
  const meta = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('meta[name]')]
    .map((element) => [element.name, element.content])));
  assert.match(meta.description ?? '', /^compat: .{40,}/);
  assert.ok(meta.viewport.split(/,\s*/).includes('interactive-widget=resizes-content'), meta.viewport);
  await page.close();
});
