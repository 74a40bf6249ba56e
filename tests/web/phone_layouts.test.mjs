// The page on a phone: held sideways with its touch keys and a whole run by taps, and held upright.
import assert from 'node:assert/strict';
import { resolve } from 'node:path';
import { test } from 'node:test';
import {
  Enter, Space, cellSize, evaluateWith, key, modelScreensFor, openPage, phoneLandscape, phonePortrait, readScreen,
  screenDifference, screenshots, sharedBrowser, typed, waitIdle,
} from './page_driver.mjs';
import { tapKey } from './access_helpers.mjs';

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
  // (Rows are narrowed by a factor measured in layout units: a cell may be a 5000th of a pixel off.)
  assert.deepEqual(layout.cell.map((size) => Math.round(size * 100) / 100), [7, 14]);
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

const tabletPortrait = { width: 768, height: 1024, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const tabletLandscape = { ...tabletPortrait, width: 1024, height: 768 };

// In the page: the fit as a phone shows it: the cell, the grid's box, how far the browser has zoomed
// the page out to show it all, and whether it scrolls.
function phoneFit() {
  const grid = document.getElementById('screen').getBoundingClientRect();
  const root = document.scrollingElement;
  return { cell: grid.width / 80, grid: [grid.left, grid.top, grid.width, grid.height], scale: visualViewport.scale,
    scrolls: root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight };
}

test('a phone or tablet turned sideways and back upright, loaded either way, gets the fit it would load with', async () => {
  const settle = () => new Promise((done) => setTimeout(done, 200));
  for (const [upright, sideways] of [[phonePortrait, phoneLandscape], [tabletPortrait, tabletLandscape]]) {
    const loaded = new Map();
    for (const viewport of [upright, sideways]) {
      const { page } = await openPage(session.browser, viewport);
      loaded.set(viewport, await page.evaluate(phoneFit));
      await page.close();
    }
    for (const [first, other] of [[upright, sideways], [sideways, upright]]) {
      const { page } = await openPage(session.browser, first);
      for (const turned of [other, first, other]) {
        await page.setViewport(turned);
        await settle();
        assert.deepEqual(await page.evaluate(phoneFit), loaded.get(turned),
          `${turned.width}x${turned.height} after ${first.width}x${first.height}`);
      }
      await page.close();
    }
  }
});

// In the page: the heights of the touch keys and fields on view, the grid's cell and how much of the
// window's height the grid and its bars leave.
function touchKeys() {
  const shown = [...document.querySelectorAll('#keys button, #keys input')].filter((control) => control.offsetHeight > 0);
  const body = document.getElementById('program').getBoundingClientRect();
  return { heights: [...new Set(shown.map((control) => control.getBoundingClientRect().height))],
    cell: document.getElementById('screen').getBoundingClientRect().width / 80, spare: innerHeight - body.height };
}

test('the touch keys are 44 pixels tall, shorter only where the window leaves no room at the legible cell', async () => {
  for (const viewport of [phonePortrait, phoneLandscape, tabletPortrait, tabletLandscape]) {
    const { page } = await openPage(session.browser, viewport);
    for (const bar of ['the answer keys', 'the name field']) {
      const found = await page.evaluate(touchKeys);
      const where = `${bar} at ${viewport.width}x${viewport.height}: ${JSON.stringify(found)}`;
      assert.equal(found.heights.length, 1, where);
      const [height] = found.heights;
      // Text of 12 pixels or more is 7 pixels a cell; a key shorter than 44 only where the grid has that.
      assert.ok(height === 44 || (height >= 24 && found.cell >= 7 && found.spare < 4), where);
      if (bar === 'the answer keys') {
        await tapKey(page, ' ');
        await tapKey(page, ' ');
      }
    }
    await page.close();
  }
});
