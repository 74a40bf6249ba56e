// The browser edition's fit: browser zoom, and a phone's system keyboard.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import {
  desktop, evaluateWith, launch, openPage, phoneLandscape,
} from './page_driver.mjs';
import { pressAll, tapKey, toQuestion } from './access_helpers.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => browser?.close());

// In the page: the grid's box, a row's height, and the size of a cell in device pixels.
function gridGeometry() {
  const grid = document.getElementById('screen').getBoundingClientRect();
  const row = document.querySelector('#screen > div').getBoundingClientRect();
  return { top: grid.top + scrollY, left: grid.left + scrollX, width: grid.width, rowHeight: row.height,
    deviceRow: row.height * devicePixelRatio, scrolls: document.scrollingElement.scrollHeight > innerHeight };
}

// The rows of pixels down one column of a screenshot, as hex colours, read in a blank page.
async function pixelColumn(png, x) {
  const reader = await browser.newPage();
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
  const { page } = await openPage(browser);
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

test('on a phone the grid and the name field are fitted again above a system keyboard', async () => {
  const { page } = await openPage(browser, phoneLandscape);
  await tapKey(page, ' ');
  await tapKey(page, ' ');
  // The system keyboard leaves the visual viewport 200 pixels high; the layout viewport stays, and
  // the browser pans the visual one to the focused field.
  const fitted = await page.evaluate(async () => {
    Object.defineProperty(visualViewport, 'height', { configurable: true, get: () => 200 });
    visualViewport.dispatchEvent(new Event('resize'));
    await new Promise(requestAnimationFrame);
    const grid = document.getElementById('screen').getBoundingClientRect();
    const field = document.getElementById('typing').getBoundingClientRect();
    return { top: grid.top, bottom: Math.max(grid.bottom, field.bottom), innerHeight };
  });
  assert.equal(fitted.innerHeight, phoneLandscape.height);
  assert.ok(fitted.top >= 0 && fitted.bottom - fitted.top <= 200, `the grid and field: ${JSON.stringify(fitted)}`);
  await page.close();
});
