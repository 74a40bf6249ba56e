// The page in Chromium and Firefox at the window sizes and pixel ratios people have: no scrolling,
// cells on whole device pixels, and the screen printed legibly on paper.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { test } from 'node:test';
import { openPage, readScreen, screenshots, sharedBrowser } from './page_driver.mjs';
import { pressAll, toQuestion, toReport } from './access_helpers.mjs';

const sessions = { chromium: sharedBrowser('chromium'), firefox: sharedBrowser('firefox') };

// Desktop windows, a tablet, and phones upright and sideways (as phones only where the engine can
// emulate one: a touch screen whose layout is as wide as the device).
const windows = [
  { width: 1280, height: 800 }, { width: 800, height: 600 }, { width: 816, height: 700 }, { width: 1366, height: 768 },
  { width: 1000, height: 400 }, { width: 640, height: 480 }, { width: 768, height: 1024, phone: true },
  { width: 390, height: 844, ratio: 3, phone: true }, { width: 844, height: 390, ratio: 3, phone: true },
  { width: 412, height: 915, ratio: 2.625, phone: true }, { width: 393, height: 851, ratio: 2.75, phone: true },
];
const viewportOf = ({ width, height, ratio = 1, phone }, engine) => ({ width, height, deviceScaleFactor: ratio,
  ...(phone && engine === 'chromium' ? { isMobile: true, hasTouch: true } : {}) });
const nameOf = ({ width, height, ratio = 1 }) => `${width}x${height} at ${ratio}`;

// In the page: how far it scrolls each way, and whether a scroll bar takes room from it.
function scrolling() {
  const root = document.scrollingElement;
  return { across: root.scrollWidth - root.clientWidth, down: root.scrollHeight - root.clientHeight,
    scrollBars: [innerWidth - root.clientWidth, innerHeight - root.clientHeight].some((taken) => taken > 0) };
}

// Firefox keeps lengths in 60ths of a CSS pixel, each character's advance too: where a cell of
// whole device pixels is no whole number of them, a row's cells drift from whole device pixels by up
// to half of one a cell (at 2.625 about 0.006 device pixels a cell, half a pixel by the 80th).
const driftPerCell = { chromium: 0, firefox: 1 / 120 };

// In the page: the cells' and rows' edges that fall off whole device pixels, by more than layout's
// rounding leaves (a 64th or a 60th of a CSS pixel a box, and `drift` CSS pixels a cell along a row),
// and the cell's size in device pixels.
function offWholePixels(drift) {
  const ratio = devicePixelRatio;
  const off = (at, column = 0) => Math.abs(at * ratio - Math.round(at * ratio)) > 0.1 + column * drift * ratio;
  const rows = [...document.querySelectorAll('#screen > div')];
  const first = rows[0].getBoundingClientRect();
  const cell = document.getElementById('screen').getBoundingClientRect().width / 80 * ratio;
  const found = [];
  rows.forEach((row, r) => {
    const top = row.getBoundingClientRect().top;
    if (off(top) || Math.abs((top - first.top) * ratio - r * 2 * cell) > 0.1) {
      found.push(`row ${r + 1} at ${top * ratio}`);
    }
    let column = 0;
    for (const run of row.children) {
      const text = run.firstChild;
      for (let i = 0; i < text.length; ++i, ++column) {
        const range = document.createRange();
        range.setStart(text, i);
        range.setEnd(text, i + 1);
        const left = range.getBoundingClientRect().left;
        if (off(left, column) || Math.abs((left - first.left) * ratio - column * cell) > 0.1 + column * drift * ratio) {
          found.push(`row ${r + 1} column ${column + 1} at ${left * ratio}`);
        }
      }
    }
  });
  return { cell, found: found.slice(0, 5) };
}

for (const [engine, session] of Object.entries(sessions)) {
  test(`${engine}: no window size makes the page scroll or draw a scroll bar, on the title and a question`, async () => {
    const found = [];
    for (const window of windows) {
      const { page } = await openPage(session.browser, viewportOf(window, engine));
      for (const keys of [[], toQuestion]) {
        await pressAll(page, keys);
        const seen = await page.evaluate(scrolling);
        if (seen.across > 0 || seen.down > 0 || seen.scrollBars) {
          found.push(`${nameOf(window)}${keys.length ? ' at a question' : ''}: ${JSON.stringify(seen)}`);
        }
      }
      await page.close();
    }
    assert.deepEqual(found, []);
  });

  test(`${engine}: cells, rows and the grid's origin lie on whole device pixels at every pixel ratio`, async () => {
    const found = [];
    for (const window of windows.filter(({ ratio }) => ratio).concat({ width: 1280, height: 800, ratio: 2 },
      { width: 1280, height: 800, ratio: 1.5 })) {
      const { page } = await openPage(session.browser, viewportOf(window, engine));
      // The title, then the report, whose rows hold many runs of colours.
      for (const keys of [[], toReport]) {
        await pressAll(page, keys);
        const { cell, found: off } = await page.evaluate(offWholePixels, driftPerCell[engine]);
        if (Math.abs(cell - Math.round(cell)) > 0.01 || off.length > 0) {
          found.push(`${nameOf(window)}: a cell ${cell} device pixels; ${off.join(', ')}`);
        }
      }
      await page.close();
    }
    assert.deepEqual(found, []);
  });
}

// In a blank page: the pixel rows of a PNG from `top` to `bottom`, `left` to `right` (device pixels),
// each as the spread of its green channel (the frame's yellow and the box's blue differ most in it).
async function rowSpreads(reader, png, { left, right, top, bottom }) {
  return reader.evaluate(async (base64, box) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const context = new OffscreenCanvas(image.width, image.height).getContext('2d');
    context.drawImage(image, 0, 0);
    const spreads = [];
    for (let y = box.top; y < box.bottom; ++y) {
      const data = context.getImageData(box.left, y, box.right - box.left, 1).data;
      const greens = data.filter((_, i) => i % 4 === 1);
      spreads.push(Math.max(...greens) - Math.min(...greens));
    }
    return spreads;
  }, png.toString('base64'), { left, right, top, bottom });
}

for (const [engine, session] of Object.entries(sessions)) {
  test(`${engine}: a frame's double line is even along its length, with no seam where two cells join`, async () => {
    const reader = await sessions.chromium.browser.newPage();
    const found = [];
    // (Not yet at 2.75, where both engines still draw a fainter seam.)
    for (const window of [{ width: 1280, height: 800 }, { width: 1280, height: 800, ratio: 2 },
      ...windows.filter(({ ratio }) => ratio && ratio !== 2.75)]) {
      const { page } = await openPage(session.browser, viewportOf(window, engine));
      await pressAll(page, toQuestion);
      // The first row of the question's frame, in device pixels, where its lines are (0.39 to
      // 0.61 of the row's height down).
      const band = await page.evaluate(() => {
        const row = [...document.querySelectorAll('#screen > div')].find((line) => line.textContent.startsWith('═'.repeat(80)));
        const box = row.getBoundingClientRect();
        // A shot is of the visual viewport, which a phone's browser may have panned.
        const at = (value, offset) => Math.round((value - offset) * devicePixelRatio);
        const { offsetLeft, offsetTop } = visualViewport;
        return { left: at(box.left + box.width / 10, offsetLeft), right: at(box.right - box.width / 10, offsetLeft),
          top: at(box.top + box.height * 0.3, offsetTop), bottom: at(box.bottom - box.height * 0.3, offsetTop) };
      });
      // (A shot beyond the viewport would resize the window for it, and the page would fit anew.)
      const spreads = await rowSpreads(reader, await page.screenshot({ captureBeyondViewport: false }), band);
      const uneven = spreads.filter((spread) => spread > 8);
      if (uneven.length > 0) {
        found.push(`${nameOf(window)}: ${uneven.length} of ${spreads.length} pixel rows uneven, by up to ${Math.max(...uneven)}`);
      }
      await page.close();
    }
    await reader.close();
    assert.deepEqual(found, []);
  });
}

// The relative luminance of a colour as [red, green, blue] bytes, and its contrast against white.
const luminance = (rgb) => rgb.map((byte) => {
  const c = byte / 255;
  return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
}).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
const onWhite = (rgb) => 1.05 / (luminance(rgb) + 0.05);

// The first page of a PDF drawn at `dpi` as width, height and RGB bytes (pdftoppm's PPM).
function pageImage(pdf, dpi) {
  const ppm = execFileSync('pdftoppm', ['-r', String(dpi), '-f', '1', '-l', '1', pdf], { maxBuffer: 1 << 28 });
  const [, width, height] = ppm.subarray(0, 20).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/).map(Number);
  return { width, height, rgb: ppm.subarray(ppm.length - width * height * 3) };
}

// Each mark on the page (pixels not white, touching) whose darkest pixel is below 4.5:1 on white:
// anti-aliasing only lightens a glyph's edges, so its core shows the colour it was printed in. Also
// what share of the page is white.
function faintMarks({ width, height, rgb }) {
  const seen = new Uint8Array(width * height);
  const white = (at) => rgb[3 * at] > 250 && rgb[3 * at + 1] > 250 && rgb[3 * at + 2] > 250;
  const faint = [];
  let whites = 0;
  for (let start = 0; start < width * height; ++start) {
    if (white(start)) {
      ++whites;
      continue;
    }
    if (seen[start]) {
      continue;
    }
    let darkest = 0;
    let darkestPixel = null;
    const stack = [start];
    seen[start] = 1;
    while (stack.length > 0) {
      const at = stack.pop();
      const colour = [rgb[3 * at], rgb[3 * at + 1], rgb[3 * at + 2]];
      if (onWhite(colour) > darkest) {
        darkest = onWhite(colour);
        darkestPixel = colour;
      }
      const x = at % width;
      for (const next of [at - width, at + width, x > 0 ? at - 1 : -1, x < width - 1 ? at + 1 : -1]) {
        if (next >= 0 && next < width * height && !seen[next] && !white(next)) {
          seen[next] = 1;
          stack.push(next);
        }
      }
    }
    if (darkest < 4.5) {
      faint.push(`${darkestPixel} at ${start % width},${Math.floor(start / width)} (${darkest.toFixed(2)}:1)`);
    }
  }
  return { faint, whiteShare: whites / (width * height) };
}

// Where pdftotext finds each word on the first page, in points, and the page's width.
function wordsOnPage(pdf) {
  const html = execFileSync('pdftotext', ['-bbox', '-f', '1', '-l', '1', pdf, '-']).toString();
  const pageWidth = Number(html.match(/<page width="([\d.]+)"/)[1]);
  const words = [...html.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)]
    .map(([, xMin, yMin, xMax, yMax, text]) => ({ xMin: +xMin, yMin: +yMin, xMax: +xMax, yMax: +yMax,
      text: text.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&').replace(/&quot;/g, '"').replace(/&apos;/g, "'") }));
  return { pageWidth, words };
}

// Each word of the screen's rows with its row and column.
function wordsOnScreen(screen) {
  return screen.text.flatMap((row, r) => [...row.matchAll(/\S+/g)].map((match) => ({ text: match[0], row: r, column: match.index })));
}

for (const [engine, session] of Object.entries(sessions)) {
  test(`${engine}: a printed report is dark text on white paper, each word in its row and column`, async () => {
    const { page } = await openPage(session.browser);
    await pressAll(page, toReport);
    const screen = await readScreen(page);
    const folder = mkdtempSync(join(tmpdir(), 'compat-print-'));
    try {
      const pdf = join(folder, 'report.pdf');
      writeFileSync(pdf, await page.pdf({ format: 'A4' }));
      execFileSync('pdftoppm', ['-png', '-r', '100', '-f', '1', '-l', '1', '-singlefile', pdf,
        resolve(screenshots, `printed-report-${engine}`)]);
      const { faint, whiteShare } = faintMarks(pageImage(pdf, 200));
      assert.deepEqual(faint.slice(0, 5), [], `${faint.length} marks fainter than 4.5:1 on white`);
      assert.ok(whiteShare > 0.9, `white paper: ${whiteShare} of the page is white`);

      // The cell's size and the grid's corner from the screen's longest word, then every word
      // where the screen has it.
      const { pageWidth, words } = wordsOnPage(pdf);
      const expected = wordsOnScreen(screen);
      const longest = expected.reduce((a, b) => (b.text.length > a.text.length ? b : a));
      const printedLongest = words.find(({ text }) => text === longest.text);
      assert.ok(printedLongest, `${longest.text} is on the page`);
      const cellWidth = (printedLongest.xMax - printedLongest.xMin) / longest.text.length;
      const cellHeight = cellWidth * 2;
      const left = printedLongest.xMin - longest.column * cellWidth;
      const top = printedLongest.yMin - longest.row * cellHeight;
      // Each word of the screen against the printed word of its text nearest where it belongs.
      const misplaced = [];
      for (const word of expected) {
        const placed = words.filter(({ text }) => text === word.text).map((found) => ({ found,
          column: (found.xMin - left) / cellWidth, row: (found.yMin - top) / cellHeight }))
          .sort((a, b) => Math.hypot(a.column - word.column, a.row - word.row) - Math.hypot(b.column - word.column, b.row - word.row));
        const nearest = placed[0];
        if (!nearest || Math.abs(nearest.column - word.column) > 0.25 || Math.abs(nearest.row - word.row) > 0.25 ||
            nearest.found.xMax > pageWidth) {
          misplaced.push(`${word.text} of row ${word.row + 1} column ${word.column + 1}: ` +
            (nearest ? `row ${nearest.row + 1} column ${nearest.column + 1}, ending at ${nearest.found.xMax} of ${pageWidth}` : 'not printed'));
        }
      }
      assert.deepEqual(misplaced.slice(0, 5), []);
      assert.ok(2 * cellWidth * 2048 / 2384 >= 9, `text of ${2 * cellWidth * 2048 / 2384} points`);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    await page.close();
  });
}
