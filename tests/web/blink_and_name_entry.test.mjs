// The page's blinking text and its name entry: the blink's rate, and a name typed, pasted and erased.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  Enter, Space, cellsOfRun, evaluateWith, key, modelScreensFor, openPage, pagePath, press, readScreen, rowText,
  screenDifference, sharedBrowser, typed, waitIdle,
} from './page_driver.mjs';
import { typeAndCompare } from './run_helpers.mjs';

const session = sharedBrowser();

// What changes on the screen over `milliseconds`: the kinds of change, and for each run whose
// attributes change, its cells and how often it changed.
async function changesOver(page, milliseconds) {
  return evaluateWith(page, [cellsOfRun], async (ms) => {
    const runs = new Map();
    const kinds = new Set();
    const observer = new MutationObserver((records) => records.forEach((record) => {
      kinds.add(record.type);
      runs.set(record.target, (runs.get(record.target) || 0) + 1);
    }));
    observer.observe(document.getElementById('screen'), { subtree: true, childList: true, characterData: true, attributes: true });
    await new Promise((done) => setTimeout(done, ms));
    observer.disconnect();
    return { kinds: [...kinds], runs: [...runs].map(([run, count]) => ({ cells: cellsOfRun(run), count })) };
  }, milliseconds);
}

test('blinking text blinks about twice a second and alone changes; a still screen runs no timer', async () => {
  const page = await session.browser.newPage();
  // Counts the page's repeating timers and animation frames still pending.
  await page.evaluateOnNewDocument(() => {
    const live = new Set();
    const { setInterval: start, clearInterval: stop, requestAnimationFrame: frame } = window;
    window.setInterval = (...args) => { const id = start(...args); live.add(id); return id; };
    window.clearInterval = (id) => { live.delete(id); stop(id); };
    window.framesAsked = 0;
    window.requestAnimationFrame = (callback) => { ++window.framesAsked; return frame(callback); };
    window.liveIntervals = () => live.size;
  });
  await page.goto(`file://${pagePath}`);
  await waitIdle(page);
  const title = await readScreen(page);
  const blinkingCells = title.blink.join('').split('').flatMap((bit, index) => (bit === '1' ? [index] : []));
  assert.ok(blinkingCells.length > 0, 'the title has blinking text');

  const blinking = await changesOver(page, 2100);
  assert.deepEqual(blinking.kinds, ['attributes']);
  assert.deepEqual(blinking.runs.flatMap((run) => run.cells).sort((a, b) => a - b), blinkingCells,
    'only blinking cells change');
  for (const { cells, count } of blinking.runs) {
    assert.ok(count >= 7 && count <= 9, `cells ${cells} changed ${count} times in 2.1 s`);
  }
  const fills = await page.evaluate(() => {
    const cell = document.querySelector('#screen .k');
    const seen = new Set();
    return new Promise((done) => {
      const look = () => seen.add(getComputedStyle(cell).webkitTextFillColor);
      new MutationObserver(look).observe(cell, { attributes: true });
      setTimeout(() => done([...seen]), 600);
    });
  });
  assert.ok(fills.includes('rgba(0, 0, 0, 0)') && fills.length === 2, `the text hides and shows: ${fills}`);

  for (const k of [Space, Space, ...typed('a b'), Enter, ...typed('c d'), Enter, Space]) {
    await press(page, k);
  }
  assert.match(rowText(await readScreen(page)), /QUESTION #/);
  assert.equal(await page.evaluate(() => window.liveIntervals()), 0, 'no timer runs on a still screen');
  const framesBefore = await page.evaluate(() => window.framesAsked);
  const still = await changesOver(page, 1500);
  assert.deepEqual(still, { kinds: [], runs: [] }, 'nothing changes on a still screen');
  assert.equal(await page.evaluate(() => window.framesAsked), framesBefore, 'no animation frame is asked for');
  await page.close();
});

test('name entry takes é and a paste, shows a blinking underline cursor, and Backspace erases', async () => {
  const { page } = await openPage(session.browser);
  const codes = { 'é': '82', 'ë': '89', '₧': '9e' };
  const keys = [Space, Space, ...typed('José', codes)];
  await typeAndCompare(page, keys);
  const cursor = await page.$eval('#screen .cursor', (cell) => {
    const shadows = new Set();
    return new Promise((done) => {
      const look = () => shadows.add(getComputedStyle(cell).boxShadow.includes('inset') ? 'underline' : 'hidden');
      look();
      new MutationObserver(look).observe(cell, { attributes: true });
      setTimeout(() => done([...shadows].sort()), 600);
    });
  });
  assert.deepEqual(cursor, ['hidden', 'underline'], 'the cursor is an underline that blinks');

  // A paste types its characters: Ctrl+V stays the browser's, and its paste reaches the program.
  const client = await page.createCDPSession();
  await client.send('Browser.grantPermissions', { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
  await page.evaluate(() => navigator.clipboard.writeText(' Zoë₧'));
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV', { commands: ['paste'] });
  await page.keyboard.up('Control');
  await waitIdle(page);
  const pasted = [...keys, ...typed(' Zoë₧', codes)];
  const rest = [key('Backspace', '08'), Enter];
  const model = modelScreensFor([...pasted, ...rest]);
  assert.equal(screenDifference(await readScreen(page), model[pasted.length]), '', 'after the paste');
  for (let i = 0; i < rest.length; ++i) {
    await press(page, rest[i]);
    assert.equal(screenDifference(await readScreen(page), model[pasted.length + i + 1]), '', `after ${rest[i].name}`);
  }
  assert.match(rowText(await readScreen(page)), /of MALE/);
  await page.close();
});
