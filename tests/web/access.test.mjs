// The browser edition for every way in: input methods and inserted text, what a screen reader is
// told and the accessibility tree, reduced motion and hidden tabs, more contrast and forced colours,
// browser zoom, the browser's own keys, a large paste, the page's own markup, and axe-core's rules
// on each kind of screen.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { after, before, test } from 'node:test';
import {
  Enter, Space, cellSize, desktop, evaluateWith, key, launch, modelScreensFor, openPage, pagePath, phoneLandscape,
  phonePortrait, press, readScreen, rowText, screenDifference, typed, waitIdle, webBuild,
} from './page_driver.mjs';

const screenshots = resolve(webBuild, 'screenshots');
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let browser;
before(async () => { browser = await launch(); });
after(async () => browser?.close());

async function cdp(page, method, params = {}) {
  const client = await page.createCDPSession();
  try {
    return await client.send(method, params);
  } finally {
    await client.detach();
  }
}

async function pressAll(page, keys) {
  for (const k of keys) {
    await press(page, k);
  }
}

// Taps a touch key and waits for the program.
async function tapKey(page, name) {
  await page.tap(`#keys button[data-key="${name}"]`);
  await waitIdle(page);
}

const toFemaleName = [Space, Space];
const toQuestion = [Space, Space, ...typed('a b'), Enter, ...typed('c d'), Enter, Space];
const toReport = [...toQuestion, ...typed('1'.repeat(25)), Space, Space, ...typed('3'.repeat(25)), Space];

// The id of the focused element.
const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');

// An input method composes a word in several updates and then commits it: the name takes the
// committed word once, on a desktop and on a phone alike, with no field tapped first.
for (const [layout, viewport] of [['desktop', desktop], ['phone held sideways', phoneLandscape]]) {
  test(`composed text is typed once, as committed, on the ${layout} layout`, async () => {
    const { page, errors } = await openPage(browser, viewport);
    if (viewport.hasTouch) {
      await tapKey(page, ' ');
      await tapKey(page, ' ');
    } else {
      await pressAll(page, toFemaleName);
    }
    const field = await focused(page);
    assert.equal(field, viewport.hasTouch ? 'typing' : 'text', 'name entry gives the text field the focus by itself');
    for (const update of ['j', 'ja', 'jan', 'jane']) {
      await cdp(page, 'Input.imeSetComposition', { text: update, selectionStart: update.length, selectionEnd: update.length });
    }
    await cdp(page, 'Input.insertText', { text: 'jane' });
    await waitIdle(page);
    const model = modelScreensFor([...toFemaleName, ...typed('jane')]);
    assert.equal(screenDifference(await readScreen(page), model.at(-1)), '');
    assert.equal(await page.$eval(`#${field}`, (input) => input.value), '', 'the field keeps nothing typed');
    // A second word, Enter, and the second name's prompt has the field focused still.
    await cdp(page, 'Input.imeSetComposition', { text: 'doe', selectionStart: 3, selectionEnd: 3 });
    await cdp(page, 'Input.insertText', { text: ' doe' });
    await waitIdle(page);
    if (viewport.hasTouch) {
      await tapKey(page, 'Enter');
    } else {
      await press(page, Enter);
    }
    assert.match(rowText(await readScreen(page)), /Type name of MALE/);
    assert.equal(await focused(page), field, 'the field has the focus at the next name');
    assert.deepEqual(errors, []);
    await page.close();
  });
}

test('text inserted without a key press types at name entry and answers a question', async () => {
  const { page } = await openPage(browser);
  await pressAll(page, toFemaleName);
  await page.evaluate(() => {
    window.keydowns = 0;
    addEventListener('keydown', () => ++window.keydowns, true);
  });
  // Dictation, an on-screen keyboard or a compose key: text with no keydown (é is 82 in code page 437).
  await cdp(page, 'Input.insertText', { text: 'é' });
  await waitIdle(page);
  let model = modelScreensFor([...toFemaleName, key('é', '82')]);
  assert.equal(screenDifference(await readScreen(page), model.at(-1)), '', 'é inserted at name entry');
  await press(page, key('Backspace', '08'));
  const rest = [...typed('a b'), Enter, ...typed('c d'), Enter, Space];
  await pressAll(page, rest);
  // With the focus lost, a click on the page gives it back to the field.
  await page.evaluate(() => document.activeElement.blur());
  await page.mouse.click(desktop.width / 2, desktop.height / 2);
  assert.equal(await focused(page), 'text');
  const keydowns = await page.evaluate(() => window.keydowns);
  await cdp(page, 'Input.insertText', { text: '3' });
  await waitIdle(page);
  assert.equal(await page.evaluate(() => window.keydowns), keydowns, 'the 3 came with no keydown');
  model = modelScreensFor([...toQuestion, key('3', '33')]);
  assert.equal(screenDifference(await readScreen(page), model.at(-1)), '', 'a 3 inserted at a question answers it');
  await page.close();
});

test('a character of three UTF-8 bytes is typed: √ by key and by inserted text', async () => {
  const { page } = await openPage(browser);
  await pressAll(page, toFemaleName);
  await press(page, key('√', 'fb'));
  await cdp(page, 'Input.insertText', { text: '√' });
  await waitIdle(page);
  const model = modelScreensFor([...toFemaleName, key('√', 'fb'), key('√', 'fb')]);
  assert.equal(screenDifference(await readScreen(page), model.at(-1)), '');
  await page.close();
});

// A KeyboardEvent dispatched to the focused element: true when no handler prevented its default.
function dispatchKey([name, init]) {
  const event = new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true, ...init });
  return (document.activeElement || document.body).dispatchEvent(event);
}

test('the browser keeps its own keys; the program prevents only the keys a screen reads', async () => {
  const { page } = await openPage(browser);
  await pressAll(page, toQuestion);
  const browserKeys = [['F5'], ['F11'], ['F12'], ['Tab'], ['Tab', { shiftKey: true }], ['Escape'], ['ArrowLeft', { altKey: true }],
    ['ArrowRight', { altKey: true }], ['ArrowDown'], ['PageDown'], ['Home'], ['End'], ['q', { metaKey: true }],
    ['r', { ctrlKey: true }], ['d', { altKey: true }]];
  const kept = await evaluateWith(page, [dispatchKey], (keys) => keys.map((k) => [k, dispatchKey(k)]), browserKeys);
  assert.deepEqual(kept.filter(([, notPrevented]) => !notPrevented).map(([k]) => k), [], 'keys the browser lost');
  const programKeys = [[' '], ['9'], ['b'], ['Enter'], ['Backspace'], ['é']];
  const taken = await evaluateWith(page, [dispatchKey], (keys) => keys.map((k) => [k, dispatchKey(k)]), programKeys);
  assert.deepEqual(taken.filter(([, notPrevented]) => notPrevented).map(([k]) => k), [], 'program keys left to the browser');
  await page.close();
});

test('Cmd-Q at the report neither quits nor is taken from the browser', async () => {
  const { page } = await openPage(browser);
  await pressAll(page, toReport);
  const report = await readScreen(page);
  assert.match(rowText(report), /COMPATIBILITY RATING/);
  await page.evaluate(() => {
    window.prevented = [];
    addEventListener('keydown', (event) => window.prevented.push(event.defaultPrevented));
  });
  for (const letter of ['q', 'Q', 'a']) {
    await page.keyboard.down('Meta');
    await page.keyboard.press(letter === 'Q' ? 'KeyQ' : letter, letter === 'Q' ? { text: 'Q' } : {});
    await page.keyboard.up('Meta');
    await waitIdle(page);
  }
  assert.equal(screenDifference(await readScreen(page), report), '', 'the report stays');
  assert.deepEqual(await page.evaluate(() => window.prevented), [false, false, false, false, false, false]);
  await page.close();
});

// The text a screen reader is told for a screen, from the model's rows: each row without its
// box-drawing and symbol characters, spaces run together, blank rows left out.
const spoken = (rows) => rows.map((row) => row.replace(/[\u2190-\u21ff\u2300-\u23ff\u2500-\u27bf]/g, ' ')
  .replace(/\s+/g, ' ').trim()).filter(Boolean);

// Every node of the accessibility tree with its role and name.
function axNodes(node, found = []) {
  found.push({ role: node.role, name: node.name ?? '' });
  (node.children ?? []).forEach((child) => axNodes(child, found));
  return found;
}

test('a screen reader is told each new screen once, without frames and blank rows', async () => {
  const { page } = await openPage(browser);
  // What the live region was told, one entry for each time it was given something new.
  await page.evaluate(() => {
    window.told = [];
    const region = document.querySelector('[aria-live], [role="status"]');
    window.told.push([...region.querySelectorAll('p')].map((p) => p.textContent));
    new MutationObserver(() => window.told.push([...region.querySelectorAll('p')].map((p) => p.textContent)))
      .observe(region, { childList: true, subtree: true, characterData: true });
  });
  const refusedComma = [...typed('a,b'), Enter];
  const refusedOneWord = [...typed('ab'), Enter];
  const keys = [Space, Space, ...typed('jane doe'), Enter, ...refusedComma, ...refusedOneWord, ...typed('john doe'), Enter,
    Space, ...typed('1'.repeat(25)), Space, Space, ...typed('3'.repeat(25)), Space, key('q', '71')];
  const model = modelScreensFor(keys);
  // What must be told: the first screen, then after each key whose frame is a new screen, its text,
  // or only the rows it added below the rest; nothing for a name's echo.
  const expected = [spoken(model[0].text)];
  const tellingKeys = new Set();
  for (let i = 1; i < model.length; ++i) {
    const [before, now] = [model[i - 1].text, model[i].text];
    const echo = model[i].cursor >= 0 && model[i - 1].cursor >= 0 && keys[i - 1].name !== 'Enter';
    if (now.join('') === before.join('') || echo) {
      continue;
    }
    const changed = now.map((row, r) => r).filter((r) => now[r] !== before[r]);
    const onlyAdded = changed.every((r) => spoken([before[r]]).length === 0) &&
      now.some((row, r) => !changed.includes(r) && spoken([row]).length > 0);
    expected.push(spoken(onlyAdded ? changed.map((r) => now[r]) : now));
    tellingKeys.add(i - 1);
  }
  // The accessibility tree on each of those screens: the application region with its name, the
  // live region, and no frame characters or blank rows among the nodes.
  const trees = [];
  for (let i = 0; i < keys.length; ++i) {
    await press(page, keys[i]);
    if (tellingKeys.has(i)) {
      const tree = axNodes(await page.accessibility.snapshot({ interestingOnly: false }));
      trees.push({
        after: i + 1,
        application: tree.filter((node) => node.role === 'application').map((node) => node.name),
        status: tree.filter((node) => node.role === 'status').length,
        framesRead: tree.filter((node) => /[═║╔╗╚╝─│☺]/.test(node.name)).map((node) => node.name),
        blankRows: tree.filter((node) => /^\s{20,}$/.test(node.name)).length,
      });
    }
  }
  const told = await page.evaluate(() => window.told.filter((entry) => entry.length > 0));
  assert.deepEqual(told, expected);
  assert.ok(told.some((entry) => entry.length === 1 && entry[0] === 'Redo from start'), 'a refused name tells Redo from start alone');
  assert.equal(told.filter((entry) => entry.includes('Type name of MALE (First and Last)')).length, 2,
    'the second prompt, and again after a name of one word');
  assert.ok(told.some((entry) => entry.includes('QUIT NOW!!!') && entry.some((line) => /COMPATIBILITY RATING = \d+ %/.test(line))),
    'the report with its figures, verdict and remarks');
  assert.ok(told.at(-1).includes('Press any key to end.'), 'the closing notice, with the page\'s own last line');
  assert.ok(told.some((entry) => entry.includes('<1> I can\'t think of anything else.')), 'a question with its answers');
  assert.equal(trees.length, expected.length - 1);
  for (const found of trees) {
    assert.deepEqual(found, { after: found.after, application: ['compat questionnaire'], status: 1, framesRead: [], blankRows: 0 });
  }
  await page.close();
});

test('the page declares its character set first, says it needs JavaScript, and has a main landmark and heading', async () => {
  const file = readFileSync(pagePath);
  const head = file.subarray(0, 1024).toString('latin1');
  assert.match(head, /<meta charset="utf-8">/i, 'meta charset within the first 1024 bytes');
  const text = file.toString('utf8');
  assert.ok(text.indexOf('Bitstream Vera') > text.indexOf('<meta charset'), 'the font notice is still there, below it');
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(`file://${pagePath}`);
  assert.match(await page.evaluate(() => document.body.innerText), /turn JavaScript on/);
  await page.close();
  const { page: running } = await openPage(browser);
  // The focus shows: the screen that holds it has a ring in place of the field's own.
  const ring = await running.evaluate(() => {
    const style = getComputedStyle(document.getElementById('screen'));
    return { inScreen: document.getElementById('screen').contains(document.activeElement), style: style.outlineStyle,
      width: parseFloat(style.outlineWidth), colour: style.outlineColor };
  });
  assert.deepEqual(ring, { inScreen: true, style: 'solid', width: 2, colour: 'rgb(255, 255, 255)' });
  const tree = axNodes(await running.accessibility.snapshot({ interestingOnly: false }));
  assert.ok(tree.some((node) => node.role === 'main'), 'a main landmark');
  assert.ok(tree.some((node) => node.role === 'heading' && node.name.includes('compat')), 'a heading');
  await running.close();
});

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
  const { page } = await openPage(browser);
  const found = {};
  await eachKindOfScreen(page, async (kind) => { found[kind] = await runAxe(page, { 'color-contrast': { enabled: false } }); });
  assert.deepEqual(found, { title: [], question: [], report: [], 'ended page': [] });
  await page.close();
});

for (const feature of [{ name: 'prefers-contrast', value: 'more' }, { name: 'forced-colors', value: 'active' }]) {
  test(`with ${feature.name}: ${feature.value} every colour pair shown is 4.5:1 or more, and axe finds nothing`, async () => {
    const { page } = await openPage(browser);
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
  const page = await browser.newPage();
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

  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  const still = new Set(await shotsOfBlinkingCell(page, 8));
  assert.equal(still.size, 1, 'with reduced motion every shot is the same');
  const fill = await page.$eval('#screen .k', (run) => getComputedStyle(run).webkitTextFillColor);
  assert.notEqual(fill, 'rgba(0, 0, 0, 0)', 'and the text is shown');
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

test('a 100 KB paste at name entry settles within 300 ms: the line takes what fits, the rest beeps once', async (t) => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.beeps = 0;
    const Real = window.AudioContext;
    window.AudioContext = function counted(...args) { ++window.beeps; return new Real(...args); };
  });
  await page.setViewport(desktop);
  await page.goto(`file://${pagePath}`);
  await waitIdle(page);
  await pressAll(page, toFemaleName);
  const pasted = 'Ann Lee '.repeat(100 * 1024 / 8);
  const client = await page.createCDPSession();
  await client.send('Browser.grantPermissions', { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
  await page.evaluate((text) => navigator.clipboard.writeText(text), pasted);
  await page.evaluate(() => {
    window.settled = new Promise((done) => {
      document.addEventListener('paste', () => {
        const start = performance.now();
        const wait = () => (Module.idle() ? done(performance.now() - start) : setTimeout(wait, 1));
        setTimeout(wait, 0);
      }, { capture: true, once: true });
    });
  });
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV', { commands: ['paste'] });
  await page.keyboard.up('Control');
  const settledMs = await page.evaluate(() => window.settled);
  t.diagnostic(`the paste settled after ${settledMs.toFixed(1)} ms`);
  assert.ok(settledMs <= 300, `settled after ${settledMs.toFixed(1)} ms`);
  const model = modelScreensFor([...toFemaleName, ...typed(pasted.slice(0, 300))]);
  assert.equal(screenDifference(await readScreen(page), model.at(-1)), '', 'the line holds what fits');
  assert.equal(await page.evaluate(() => window.beeps), 1, 'one beep');
  await page.close();
});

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
