// Whole runs in the page by keyboard, screen by screen against the console model, and the keys it
// leaves alone. Leaves a screenshot of each kind of screen in build-web/screenshots.
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { test } from 'node:test';
import {
  Enter, Space, key, openPage, press, readScreen, rowText, screenDifference, screenshots, sharedBrowser, typed,
  waitIdle,
} from './page_driver.mjs';
import { firstRun, screenKinds, typeAndCompare, wholeSession } from './run_helpers.mjs';

const session = sharedBrowser();

async function rowCopiedAsText(page, row) {
  return page.evaluate((r) => {
    const range = document.createRange();
    range.selectNodeContents(document.querySelectorAll('#screen > div')[r]);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    const text = getSelection().toString();
    getSelection().removeAllRanges();
    return text;
  }, row);
}

test('a whole run, A and a second run, then Q and a key show the model screens; the notice stays', async () => {
  const { page, errors } = await openPage(session.browser);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'text', 'the screen\'s text field takes focus at once');
  const title = await readScreen(page);
  assert.equal(await rowCopiedAsText(page, 11), title.text[11], 'a row copies as its 80 characters');
  assert.equal(title.text[11].length, 80);

  const shot = new Set();
  const model = await typeAndCompare(page, wholeSession, {
    afterEach: async (shown) => {
      const kind = screenKinds.find(([name, shows]) => !shot.has(name) && rowText(shown).includes(shows));
      if (kind) {
        shot.add(kind[0]);
        await page.screenshot({ path: resolve(screenshots, `${kind[0]}.png`) });
      }
    },
  });
  assert.deepEqual([...shot].sort(), screenKinds.map(([name]) => name).sort(), 'every kind of screen was seen');

  // The last key ends the program: its notice stays and the page offers to start again.
  await page.keyboard.press('Space');
  await waitIdle(page);
  assert.equal(screenDifference(await readScreen(page), model.at(-1)), '', 'the closing notice stays');
  assert.equal(await page.$eval('#ended', (bar) => bar.hidden), false, 'the page says the program has ended');
  await page.screenshot({ path: resolve(screenshots, 'ended.png') });
  await page.keyboard.press('x');
  assert.equal(screenDifference(await readScreen(page), model.at(-1)), '', 'keys after the end do nothing');
  await page.click('#again');
  await waitIdle(page);
  assert.equal(screenDifference(await readScreen(page), model[0]), '', 'starting again shows the title');
  assert.equal(await page.$eval('#keys', (bar) => bar.hidden), true, 'a desktop shows no key row');
  assert.deepEqual(errors, []);
  await page.close();
});

test('an arrow key, which stays the browser\'s, still ends the closing notice', async () => {
  const { page } = await openPage(session.browser);
  for (const k of [...firstRun, key('q', '71')]) {
    await press(page, k);
  }
  await waitIdle(page);
  assert.equal(await page.$eval('#ended', (bar) => bar.hidden), true, 'the closing notice waits for a key');
  await page.evaluate(() => addEventListener('keydown', (event) => { window.arrowPrevented = event.defaultPrevented; }));
  await page.keyboard.press('ArrowDown');
  await waitIdle(page);
  assert.equal(await page.$eval('#ended', (bar) => bar.hidden), false, 'the arrow ended the program');
  assert.equal(await page.evaluate(() => window.arrowPrevented), false, 'the browser keeps its own use of the arrow');
  await page.close();
});

test('ignored keys change nothing, and the browser does not act on the keys the program reads', async () => {
  const { page } = await openPage(session.browser);
  await page.evaluate(() => {
    window.prevented = {};
    addEventListener('keydown', (event) => { window.prevented[event.key] = event.defaultPrevented; });
  });
  const toQuestion = [Space, Space, ...typed('a b'), Enter, ...typed('c d'), Enter, Space];
  const model = await typeAndCompare(page, toQuestion);
  await page.evaluate(() => {
    window.changes = [];
    new MutationObserver((records) => window.changes.push(...records.map((r) => r.type)))
      .observe(document.getElementById('screen'), { subtree: true, childList: true, characterData: true, attributes: true });
  });
  for (const name of ['x', '9', '0', 'Enter', 'Backspace', 'Tab', 'Escape', 'ArrowUp', 'ArrowLeft', 'PageDown', 'Home',
    'End', 'Insert', 'Delete', 'F1', 'F5', 'F10', 'F12']) {
    await page.keyboard.press(name);
    await waitIdle(page);
    assert.equal(screenDifference(await readScreen(page), model.at(-1)), '', `after ${name}`);
  }
  assert.deepEqual(await page.evaluate(() => window.changes), [], 'no cell was touched');
  const prevented = await page.evaluate(() => window.prevented);
  for (const name of [' ', 'Backspace', 'Enter', '9', 'x']) {
    assert.equal(prevented[name], true, `the browser's own action for ${JSON.stringify(name)} is prevented`);
  }
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  assert.equal(await page.evaluate(() => window.prevented.c), false, 'Ctrl+C stays the browser\'s copy');
  await page.close();
});
