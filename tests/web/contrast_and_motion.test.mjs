// The browser edition's colours and motion: axe-core's rules on each kind of screen, more
// contrast and forced colours, reduced motion and hidden tabs.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { test } from 'node:test';
import {
  Space, desktop, key, openPage, pagePath, screenshots, sharedBrowser, typed, waitIdle,
} from './page_driver.mjs';
import { pressAll, toQuestion } from './access_helpers.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const session = sharedBrowser();

// The colour and background of every run of text on the screen, with their contrast ratio.
function pairsShown() {
  const channels = (colour) => colour.match(/[\d.]+/g).slice(0, 3).map(Number);
  const luminance = (rgb) => rgb.map((byte) => {
    const c = byte / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  }).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
  const pairs = new Map();
  for (const run of document.querySelectorAll('#screen > div > span')) {
    if (!run.textContent.trim()) {
      continue;
    }
    const style = getComputedStyle(run);
    const [a, b] = [luminance(channels(style.color)), luminance(channels(style.backgroundColor))].sort((x, y) => y - x);
    pairs.set(`${style.color} on ${style.backgroundColor}`, Math.round((a + 0.05) / (b + 0.05) * 100) / 100);
  }
  return [...pairs];
}

async function runAxe(page, rules) {
  await page.evaluate(axeSource);
  const result = await page.evaluate((options) => axe.run(document, options), { rules });
  return result.violations.map((violation) => `${violation.id}: ${violation.nodes.map((node) => node.target).join(' ')}`);
}

// The title, a question, the report and the ended page, with a check at each.
async function eachKindOfScreen(page, check) {
  await check('title');
  await pressAll(page, toQuestion);
  await check('question');
  await pressAll(page, [...typed('1'.repeat(25)), Space, Space, ...typed('3'.repeat(25)), Space]);
  await check('report');
  await pressAll(page, [key('q', '71'), Space]);
  assert.equal(await page.$eval('#ended', (bar) => bar.hidden), false);
  await check('ended page');
}

test('axe-core finds nothing on each kind of screen (the PC colours are the default)', async () => {
  const { page } = await openPage(session.browser);
  const found = {};
  await eachKindOfScreen(page, async (kind) => { found[kind] = await runAxe(page, { 'color-contrast': { enabled: false } }); });
  assert.deepEqual(found, { title: [], question: [], report: [], 'ended page': [] });
  await page.close();
});

for (const feature of [{ name: 'prefers-contrast', value: 'more' }, { name: 'forced-colors', value: 'active' }]) {
  test(`with ${feature.name}: ${feature.value} every colour pair shown is 4.5:1 or more, and axe finds nothing`, async () => {
    const { page } = await openPage(session.browser);
    // The emulation lasts as long as its session.
    const client = await page.createCDPSession();
    await client.send('Emulation.setEmulatedMedia', { features: [feature] });
    const found = {};
    const low = {};
    // axe's contrast rule takes the page's own foreground colours, which forced colours replace with
    // the system's: there the computed pairs below are the check.
    const contrastRule = { 'color-contrast': { enabled: feature.name === 'prefers-contrast' } };
    await eachKindOfScreen(page, async (kind) => {
      found[kind] = await runAxe(page, contrastRule);
      low[kind] = (await page.evaluate(pairsShown)).filter(([, ratio]) => ratio < 4.5);
      await page.screenshot({ path: resolve(screenshots, `${feature.name}-${kind.replace(' ', '-')}.png`) });
    });
    assert.deepEqual(low, { title: [], question: [], report: [], 'ended page': [] }, 'pairs under 4.5:1');
    assert.deepEqual(found, { title: [], question: [], report: [], 'ended page': [] });
    // Opened with the setting already on, too.
    await page.reload();
    await waitIdle(page);
    assert.deepEqual((await page.evaluate(pairsShown)).filter(([, ratio]) => ratio < 4.5), [], 'the title, loaded so');
    await page.close();
  });
}

// Screenshots of the title's blinking warning over more than two blink periods.
async function shotsOfBlinkingCell(page, count) {
  const box = await page.$eval('#screen .k', (run) => {
    const { x, y, width, height } = run.getBoundingClientRect();
    return { x, y, width, height };
  });
  const shots = [];
  for (let i = 0; i < count; ++i) {
    shots.push((await page.screenshot({ clip: box })).toString('base64'));
    await new Promise((done) => setTimeout(done, 130));
  }
  return shots;
}

test('with reduced motion the blinking text holds still and is shown; a hidden tab runs no timer', async () => {
  const page = await session.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const live = new Set();
    const { setInterval: start, clearInterval: stop } = window;
    window.setInterval = (...args) => { const id = start(...args); live.add(id); return id; };
    window.clearInterval = (id) => { live.delete(id); stop(id); };
    window.liveIntervals = () => live.size;
  });
  await page.setViewport(desktop);
  await page.goto(`file://${pagePath}`);
  await waitIdle(page);
  const moving = new Set(await shotsOfBlinkingCell(page, 8));
  assert.equal(moving.size, 2, 'without the setting the warning blinks');

  // Turned on in the blink's off half, the setting still shows the text.
  await page.waitForFunction(() => document.querySelector('#screen .off') !== null);
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  const still = new Set(await shotsOfBlinkingCell(page, 8));
  assert.equal(still.size, 1, 'with reduced motion every shot is the same');
  const fill = await page.$eval('#screen .k', (run) => getComputedStyle(run).webkitTextFillColor);
  assert.notEqual(fill, 'rgba(0, 0, 0, 0)', 'and the text is shown');
  // The style shows blinking text in the off half, but not the cursor: nothing may stay in it.
  assert.equal(await page.$('#screen .off'), null, 'nothing is left in the off half');
  assert.equal(await page.evaluate(() => window.liveIntervals()), 0, 'no timer runs');

  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
  await new Promise((done) => setTimeout(done, 100));
  assert.equal(await page.evaluate(() => window.liveIntervals()), 1, 'the blink comes back');
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  assert.equal(await page.evaluate(() => window.liveIntervals()), 0, 'no timer runs in a hidden tab');
  await page.close();
});
