// The browser edition in headless Chromium: whole runs by keyboard and by taps, screen by screen
// against the console model; ignored keys, the blink, name entry, the phone layouts, and that the
// page fetches and stores nothing. Leaves a screenshot of each kind of screen in build-web/screenshots.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, statSync } from 'node:fs';
import { resolve } from 'node:path';
import { after, before, test } from 'node:test';
import {
  Enter, Space, cellSize, cellsOfRun, desktop, evaluateWith, key, launch, modelScreensFor, openPage, pagePath, phoneLandscape, phonePortrait, press,
  readScreen, rowText, screenDifference, typed, waitIdle, webBuild,
} from './page_driver.mjs';

const screenshots = resolve(webBuild, 'screenshots');

// One run from the title to the report: two names and two sheets of 25 answers.
function runToReport(female, male, femaleAnswers, maleAnswers) {
  return [Space, Space, ...typed(female), Enter, ...typed(male), Enter, Space, ...typed(femaleAnswers), Space, Space,
    ...typed(maleAnswers), Space];
}
const firstRun = runToReport('jane doe', 'john doe', '5b' + '1234512345123451234512345', '3'.repeat(25));
const secondRun = runToReport('Ann Lee', 'Bob Ray', '2'.repeat(25), '4'.repeat(24) + '1');
const wholeSession = [...firstRun, key('a', '61'), ...secondRun, key('q', '71')];

// The kinds of screen a run shows, by a text each shows, for the screenshots.
const screenKinds = [
  ['title', 'Sexual Compatibility Test'], ['instructions', 'This program measures'], ['name-entry', 'of FEMALE'],
  ['interview', 'INTERVIEW FOR'], ['question', 'QUESTION #'], ['portion-done', 'That concludes'],
  ['report', 'COMPATIBILITY RATING'], ['closing-notice', 'Thank you for taking'],
];

let browser;
before(async () => {
  browser = await launch();
  mkdirSync(screenshots, { recursive: true });
});
after(async () => browser?.close());

// Presses each key and checks the screen after it against the model's; returns the screens.
async function typeAndCompare(page, keys, { act = press, afterEach = async () => {} } = {}) {
  const model = modelScreensFor(keys);
  assert.equal(model.length, keys.length + 1);
  let difference = screenDifference(await readScreen(page), model[0]);
  assert.equal(difference, '', 'before the first key');
  for (let i = 0; i < keys.length; ++i) {
    await act(page, keys[i]);
    const shown = await readScreen(page);
    difference = screenDifference(shown, model[i + 1]);
    assert.equal(difference, '', `after key ${i + 1} (${JSON.stringify(keys[i].name)})`);
    await afterEach(shown);
  }
  return model;
}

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

test('the page is one file of at most 250 KB', () => {
  const size = statSync(pagePath).size;
  assert.ok(size <= 250 * 1024, `compat.html is ${size} bytes`);
});

test('every code page 437 glyph is in the embedded font, at one advance', async () => {
  const glyphs = readFileSync(resolve(webBuild, 'src/web/glyphs.txt'), 'utf8').trim().split(',')
    .map((code) => parseInt(code.slice(2), 16));
  assert.equal(glyphs.length, 256);
  const { page } = await openPage(browser);
  // A glyph the font lacks is drawn from another font, whose advance is not DejaVu's 1233/2048 em.
  const widths = await page.evaluate((codes) => {
    const context = document.createElement('canvas').getContext('2d');
    context.font = '2048px "compat text"';
    return codes.map((code) => [code.toString(16), context.measureText(String.fromCodePoint(code)).width]);
  }, glyphs);
  assert.deepEqual(widths.filter(([, width]) => Math.abs(width - 1233) > 0.5), []);
  await page.close();
});

test('a whole run, A and a second run, then Q and a key show the model screens; the notice stays', async () => {
  const { page, errors } = await openPage(browser);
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
  assert.deepEqual(errors, []);
  await page.close();
});

test('an arrow key, which stays the browser\'s, still ends the closing notice', async () => {
  const { page } = await openPage(browser);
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
  const { page } = await openPage(browser);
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
  const page = await browser.newPage();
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
  const { page } = await openPage(browser);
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
  const { page, errors } = await openPage(browser, phoneLandscape);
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
  assert.deepEqual(errors, []);
  await page.close();
});

test('on a phone held upright the page asks to turn it and still works', async () => {
  const { page } = await openPage(browser, phonePortrait);
  const layout = await evaluateWith(page, [cellSize], () => ({
    cell: cellSize(), turn: getComputedStyle(document.getElementById('turn')).display,
  }));
  assert.deepEqual(layout, { cell: [4, 8], turn: 'block' });
  await page.screenshot({ path: resolve(screenshots, 'phone-upright.png') });
  const model = modelScreensFor([Space]);
  await tap(page, Space);
  assert.equal(screenDifference(await readScreen(page), model[1]), '');
  await page.close();
});

test('the page makes no network request and stores nothing', async () => {
  const { page, requests } = await openPage(browser, desktop);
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
