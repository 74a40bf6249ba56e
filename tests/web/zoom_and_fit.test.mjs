// The browser edition's fit: browser zoom, and a phone's system keyboard.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { resolve } from 'node:path';
import {
  desktop, evaluateWith, openPage, phoneLandscape, phonePortrait, screenshots, sharedBrowser, waitIdle,
} from './page_driver.mjs';
import { cdp, pressAll, tapKey, toQuestion } from './access_helpers.mjs';

const session = sharedBrowser();

// In the page: the grid's box, a row's height, and the size of a cell in device pixels.
function gridGeometry() {
  const grid = document.getElementById('screen').getBoundingClientRect();
  const row = document.querySelector('#screen > div').getBoundingClientRect();
  return { top: grid.top + scrollY, left: grid.left + scrollX, width: grid.width, rowHeight: row.height,
    deviceRow: row.height * devicePixelRatio, scrolls: document.scrollingElement.scrollHeight > innerHeight };
}

// The rows of pixels down one column of a screenshot, as hex colours, read in a blank page.
async function pixelColumn(png, x) {
  const reader = await session.browser.newPage();
  const column = await reader.evaluate(async (base64, at) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(at, 0, 1, image.height).data;
    const hex = [];
    for (let i = 0; i < data.length; i += 4) {
      hex.push([data[i], data[i + 1], data[i + 2]].map((v) => v.toString(16).padStart(2, '0')).join(''));
    }
    return hex;
  }, png.toString('base64'), x);
  await reader.close();
  return column;
}

test('browser zoom makes the text larger without seams and the page scrolls; back at 100 % the fit returns', async () => {
  const { page } = await openPage(session.browser);
  await pressAll(page, toQuestion);
  const fitted = await evaluateWith(page, [gridGeometry], () => gridGeometry());
  assert.equal(fitted.scrolls, false, 'at 100 % the grid fits the window');
  // The page sees browser zoom as a window that many times narrower, with that many device pixels to a CSS pixel.
  for (const zoom of [0.9, 1.1, 1.75, 2, 3]) {
    await page.setViewport({ width: Math.round(desktop.width / zoom), height: Math.round(desktop.height / zoom), deviceScaleFactor: zoom });
    await new Promise((done) => setTimeout(done, 100));
    const zoomed = await evaluateWith(page, [gridGeometry], () => gridGeometry());
    assert.ok(Math.abs(zoomed.deviceRow - fitted.deviceRow * zoom) <= zoom * 1.5,
      `at ${zoom * 100} % a row is ${zoomed.deviceRow} device pixels, against ${fitted.deviceRow} at 100 %`);
    // Layout keeps sizes in 64ths of a CSS pixel, so a whole number of device pixels comes back nearly whole.
    assert.ok(Math.abs(zoomed.deviceRow - Math.round(zoomed.deviceRow)) < 0.02, `whole device pixels a row at ${zoom * 100} %`);
    assert.ok(zoomed.top >= 0 && zoomed.left >= 0, `nothing cut off above or left at ${zoom * 100} %`);
    if (zoom >= 1.75) {
      assert.ok(zoomed.scrolls, `the page scrolls at ${zoom * 100} %`);
    }
    // Down the last column of the question's box, rows 9 to 14, blank there, every pixel is its
    // blue: scrolled into view first where the zoomed grid is larger than the window.
    const view = await page.evaluate((rowHeight) => {
      const grid = document.getElementById('screen').getBoundingClientRect();
      scrollTo(document.scrollingElement.scrollWidth, grid.top + scrollY + rowHeight * 8);
      const now = document.getElementById('screen').getBoundingClientRect();
      return { x: Math.min(now.right, innerWidth) - now.width / 160, top: now.top + rowHeight * 8 };
    }, zoomed.rowHeight);
    const shot = await page.screenshot();
    const column = (await pixelColumn(shot, Math.round(view.x * zoom))).slice(Math.round(view.top * zoom) + 1,
      Math.round((view.top + zoomed.rowHeight * 6) * zoom) - 1);
    assert.ok(column.length > 5 * zoomed.deviceRow, `the column is in the shot at ${zoom * 100} %`);
    // (A cell's edge drawn over the same colour may round a channel by one or two.)
    const seams = [...new Set(column)].filter((hex) => Math.abs(parseInt(hex, 16) - 0xaa) > 3);
    assert.deepEqual(seams, [], `no other colour down the blank column at ${zoom * 100} %`);
  }
  await page.setViewport(desktop);
  await new Promise((done) => setTimeout(done, 100));
  await page.evaluate(() => scrollTo(0, 0));
  assert.deepEqual(await evaluateWith(page, [gridGeometry], () => gridGeometry()), fitted, 'Ctrl and 0 bring the fit back');
  await page.close();
});

// In the page, with the visual viewport made `height` pixels high from `offsetTop` down (as a
// phone's system keyboard leaves it, the browser having panned it so far): the rows of the screen
// that hold each text, or the cursor, each with its size and how much of it shows, and which of the
// name field, Erase and Enter the keyboard covers.
async function aboveKeyboard(page, { height, offsetTop }, texts) {
  return page.evaluate(async (view, wanted) => {
    for (const [name, value] of Object.entries(view)) {
      Object.defineProperty(visualViewport, name, { configurable: true, get: () => value });
    }
    visualViewport.dispatchEvent(new Event('resize'));
    await new Promise(requestAnimationFrame);
    const grid = document.getElementById('screen');
    const box = grid.getBoundingClientRect();
    const seen = { top: Math.max(box.top, view.offsetTop), bottom: Math.min(box.bottom, view.offsetTop + view.height) };
    const rows = [...grid.querySelectorAll(':scope > div')];
    const rowOf = (text) => rows.find((row) => (text ? row.textContent.includes(text) : row.querySelector('.cursor')));
    const shown = wanted.map((text) => {
      const row = rowOf(text).getBoundingClientRect();
      return { text, fontPx: parseFloat(getComputedStyle(grid).fontSize),
        showsWhole: row.top >= seen.top - 0.5 && row.bottom <= seen.bottom + 0.5 };
    });
    const covered = ['#typing', '#keys [data-key="Backspace"]', '#keys [data-key="Enter"]'].filter((control) => {
      const { top, bottom } = document.querySelector(control).getBoundingClientRect();
      return top < view.offsetTop || bottom > view.offsetTop + view.height;
    });
    return { shown, covered };
  }, { height, offsetTop }, texts);
}

test('on a phone held sideways with its keyboard up, the name prompt and the typed name show at a legible size', async () => {
  const { page } = await openPage(session.browser, phoneLandscape);
  await tapKey(page, ' ');
  await tapKey(page, ' ');
  await cdp(page, 'Input.insertText', { text: 'ann' });
  await waitIdle(page);
  const prompt = ['Type name of FEMALE', 'then press the <ENTER> key.'];
  const legible = (found) => found.shown.filter(({ fontPx, showsWhole }) => fontPx < 12 || !showsWhole);
  // The keyboard leaves 170 pixels of the 390: at the top, or lower where the browser panned the view.
  for (const offsetTop of [0, 220]) {
    const found = await aboveKeyboard(page, { height: 170, offsetTop }, [...prompt, null]);
    assert.deepEqual(legible(found), [], `with the view from ${offsetTop} down: ${JSON.stringify(found)}`);
    assert.deepEqual(found.covered, [], `with the view from ${offsetTop} down`);
    if (offsetTop === 0) {
      await page.screenshot({ path: resolve(screenshots, 'phone-keyboard-up.png'), clip: { x: 0, y: 0, width: 844, height: 170 } });
    }
  }
  // A refused name adds rows below: the prompt, the refusal and the name typed again still show.
  await cdp(page, 'Input.insertText', { text: ',b' });
  await tapKey(page, 'Enter');
  await cdp(page, 'Input.insertText', { text: 'ann lee' });
  await waitIdle(page);
  const refused = await aboveKeyboard(page, { height: 170, offsetTop: 0 }, [...prompt, 'Redo from start', null]);
  assert.deepEqual(legible(refused), [], JSON.stringify(refused));
  assert.deepEqual(refused.covered, []);
  await page.screenshot({ path: resolve(screenshots, 'phone-keyboard-up-refused.png'), clip: { x: 0, y: 0, width: 844, height: 170 } });
  // With the keyboard down the whole grid is fitted again.
  await aboveKeyboard(page, { height: phoneLandscape.height, offsetTop: 0 }, []);
  const whole = await evaluateWith(page, [gridGeometry], () => gridGeometry());
  assert.deepEqual({ rowHeight: whole.rowHeight, scrolls: whole.scrolls }, { rowHeight: 14, scrolls: false });
  assert.equal(await page.$eval('#screen', (grid) => grid.getBoundingClientRect().height), 25 * 14);
  await page.close();
});

test('on a phone held upright, a keyboard over the lower part of the page leaves the prompt, the name field, Erase and Enter in view', async () => {
  const { page } = await openPage(session.browser, phonePortrait);
  await tapKey(page, ' ');
  await tapKey(page, ' ');
  // A keyboard of 340 of the 844 pixels, as Safari shows it, with the view at the top or panned.
  for (const offsetTop of [0, 120]) {
    const found = await aboveKeyboard(page, { height: 504, offsetTop }, ['Type name of FEMALE', null]);
    assert.deepEqual({ covered: found.covered, cut: found.shown.filter(({ showsWhole }) => !showsWhole) },
      { covered: [], cut: [] }, `with the view from ${offsetTop} down`);
    if (offsetTop === 0) {
      await page.screenshot({ path: resolve(screenshots, 'phone-upright-keyboard-up.png'), clip: { x: 0, y: 0, width: 390, height: 504 } });
    }
  }
  await page.close();
});
