// The page on a phone: held sideways with its touch keys and a whole run by taps, and held upright.
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { test } from 'node:test';
import {
  Enter, Space, cellSize, evaluateWith, key, modelScreensFor, openPage, phoneLandscape, phonePortrait, readScreen,
  screenDifference, screenshots, sharedBrowser, typed, waitIdle,
} from './page_driver.mjs';

const session = sharedBrowser();

// Taps the on-screen key for a key, or types a name through the system keyboard's text field.
async function tap(page, k) {
  if (k.field) {
    await page.tap('#typing');
    const client = await page.createCDPSession();
    await client.send('Input.insertText', { text: k.field });
    await client.detach();
  } else {
    await page.tap(`#keys button[data-key="${k.name}"]`).catch((error) => {
      throw new Error(`tapping ${JSON.stringify(k.name)}: ${error.message}`, { cause: error });
    });
  }
  await waitIdle(page);
}

test('on a phone held sideways the grid and its keys fit, and a whole run is done by taps', async () => {
  const { page, errors } = await openPage(session.browser, phoneLandscape);
  const measure = () => evaluateWith(page, [cellSize], () => {
    const keys = document.getElementById('keys').getBoundingClientRect();
    const grid = document.getElementById('screen').getBoundingClientRect();
    return { cell: cellSize(), keysShown: keys.height > 0, top: grid.top, bottom: Math.max(keys.bottom, grid.bottom),
      right: grid.right, turn: getComputedStyle(document.getElementById('turn')).display };
  });
  const layout = await measure();
  assert.deepEqual(layout.cell, [7, 14]);
  assert.ok(layout.keysShown, 'the touch keys show');
  assert.ok(layout.top >= 0 && layout.bottom <= phoneLandscape.height && layout.right <= phoneLandscape.width, JSON.stringify(layout));
  assert.equal(layout.turn, 'none');

  // A name goes in through the text field as a whole word, as a phone's keyboard sends it.
  const name = (text) => ({ ...typed(text)[0], field: text, keys: typed(text) });
  const steps = [Space, Space, name('ann lee'), Enter, name('bob ray'), Enter, Space, ...typed('12345'.repeat(5)), Space, Space,
    ...typed('54321'.repeat(5)), Space, key('Q', '51'), Space];
  const keys = steps.flatMap((step) => step.keys ?? [step]);
  const model = modelScreensFor(keys.slice(0, -1));
  let shown = 0;
  for (const step of steps.slice(0, -1)) {
    await tap(page, step);
    shown += step.keys ? step.keys.length : 1;
    assert.equal(screenDifference(await readScreen(page), model[shown]), '', `after tapping ${step.field ?? step.name}`);
    if (shown === 2) {
      // The bar with the name field is another height than the one with the answer keys.
      const typing = await measure();
      assert.ok(typing.top >= 0 && typing.bottom <= phoneLandscape.height, `with the name field: ${JSON.stringify(typing)}`);
      await page.screenshot({ path: resolve(screenshots, 'phone-name-entry.png') });
    }
    if (shown === model.length - 2) {
      await page.screenshot({ path: resolve(screenshots, 'phone-report.png') });
    }
  }
  await tap(page, Space);
  assert.equal(await page.$eval('#ended', (bar) => bar.hidden), false);
  await page.tap('#again');
  await waitIdle(page);
  assert.equal(screenDifference(await readScreen(page), model[0]), '', 'tapping to start again shows the title');
  assert.equal(await page.$eval('#keys', (bar) => bar.hidden), false, 'the second run has its key row');
  assert.deepEqual(errors, []);
  await page.close();
});

test('on a phone held upright the page asks to turn it, its cells are whole device pixels, and it still works', async () => {
  const { page } = await openPage(session.browser, phonePortrait);
  const layout = await evaluateWith(page, [cellSize], () => ({
    cell: [cellSize()[0], document.querySelector('#screen > div').getBoundingClientRect().height],
    turn: getComputedStyle(document.getElementById('turn')).display,
  }));
  // The widest cell of whole device pixels that fits (14 of them at 3 to a CSS pixel), and a row twice
  // as high: layout keeps sizes in 64ths of a CSS pixel.
  const deviceCell = Math.floor(phonePortrait.width * phonePortrait.deviceScaleFactor / 80);
  assert.equal(layout.turn, 'block');
  assert.deepEqual(layout.cell.map((size) => Math.round(size * phonePortrait.deviceScaleFactor * 10) / 10),
    [deviceCell, 2 * deviceCell], `cell ${layout.cell} CSS pixels`);
  await page.screenshot({ path: resolve(screenshots, 'phone-upright.png') });
  const model = modelScreensFor([Space]);
  await tap(page, Space);
  assert.equal(screenDifference(await readScreen(page), model[1]), '');
  await page.close();
});
