// The browser edition's ways to type: input methods and inserted text, a character of three
// UTF-8 bytes, the browser's own keys, a large paste, and the audio context of the beeps.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  Enter, Space, desktop, evaluateWith, key, modelScreensFor, openPage, pagePath, phoneLandscape, press, readScreen,
  rowText, screenDifference, sharedBrowser, typed, waitIdle,
} from './page_driver.mjs';
import { cdp, focused, pressAll, tapKey, toFemaleName, toQuestion, toReport } from './access_helpers.mjs';

const session = sharedBrowser();

// An input method composes a word in several updates and then commits it: the name takes the
// committed word once, on a desktop and on a phone alike, with no field tapped first.
for (const [layout, viewport] of [['desktop', desktop], ['phone held sideways', phoneLandscape]]) {
  test(`composed text is typed once, as committed, on the ${layout} layout`, async () => {
    const { page, errors } = await openPage(session.browser, viewport);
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
  const { page } = await openPage(session.browser);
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
  const { page } = await openPage(session.browser);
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
  const { page } = await openPage(session.browser);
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
  const { page } = await openPage(session.browser);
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

test('a 100 KB paste at name entry settles within 300 ms: the line takes what fits, the rest beeps once', async (t) => {
  const page = await openCountingBeeps();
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

// A browser may hold a page's audio context suspended although it was made after a key (as some
// phone browsers do); the next key or tap starts it, so that the beeps after it sound.
test('the beeps\' audio context is made after the first key, and a suspended one is started by the next', async () => {
  const page = await session.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.contexts = [];
    const Real = window.AudioContext;
    window.AudioContext = function held(...args) {
      const context = new Real(...args);
      context.suspend();
      window.contexts.push(context);
      return context;
    };
  });
  await page.setViewport(desktop);
  await page.goto(`file://${pagePath}`);
  await waitIdle(page);
  assert.equal(await page.evaluate(() => window.contexts.length), 0, 'no context before a key');
  await press(page, Space);
  await page.waitForFunction(() => window.contexts.length === 1 && window.contexts[0].state === 'suspended');
  await press(page, Space);
  await page.waitForFunction(() => window.contexts[0].state === 'running', { timeout: 2000 });
  assert.equal(await page.evaluate(() => window.contexts.length), 1, 'one context for every beep');
  await page.close();
});

// Opens the page with every beep counted in window.beeps.
async function openCountingBeeps() {
  const page = await session.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.beeps = 0;
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function counted(...args) { ++window.beeps; return start.apply(this, args); };
  });
  await page.setViewport(desktop);
  await page.goto(`file://${pagePath}`);
  await waitIdle(page);
  return page;
}

async function pasteByKeys(page, text) {
  await cdp(page, 'Browser.grantPermissions', { permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
  await page.evaluate((pasted) => navigator.clipboard.writeText(pasted), text);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV', { commands: ['paste'] });
  await page.keyboard.up('Control');
  await waitIdle(page);
}

async function insertText(page, text) {
  await cdp(page, 'Input.insertText', { text });
  await waitIdle(page);
}

// A paste, or text inserted all at once (a clipboard suggestion tapped on a phone), types at name
// entry up to its first line break, which ends the line; what follows it is refused with one beep,
// and on any other screen the whole of it is. The first 2048 characters are all a paste may type.
const atQuestion = [...toQuestion];
const nameSpaces = (count) => 'Jane Doe' + ' '.repeat(count);
const pasteCases = [
  { name: 'a paste of two names and answers at name entry', at: toFemaleName, text: 'Jane Doe\nJohn Doe\n notes 1 2 3 4 5\n',
    typed: [...typed('Jane Doe'), Enter], beeps: 1 },
  { name: 'a paste ending in a line break', at: toFemaleName, text: 'Ann Lee\r\n', typed: [...typed('Ann Lee'), Enter], beeps: 0 },
  { name: 'a paste with a return alone', at: toFemaleName, text: 'Ann Lee\rBob', typed: [...typed('Ann Lee'), Enter], beeps: 1 },
  { name: 'a paste of 2048 characters, the last a line break', at: toFemaleName, text: nameSpaces(2039) + '\n',
    typed: [...typed(nameSpaces(247)), Enter], beeps: 1 },
  { name: 'a paste of 2049 characters, the last a line break', at: toFemaleName, text: nameSpaces(2040) + '\n',
    typed: typed(nameSpaces(247)), beeps: 1 },
  { name: 'a paste of answers at a question', at: atQuestion, text: '12345', typed: [], beeps: 1 },
  { name: 'a paste of a space at the title', at: [], text: ' ', typed: [], beeps: 1 },
  { name: 'inserted text of two names at name entry', at: toFemaleName, insert: true, text: 'Jane Doe\nJohn Doe',
    typed: [...typed('Jane Doe'), Enter], beeps: 1 },
  { name: 'inserted text of two answers at a question', at: atQuestion, insert: true, text: '12', typed: [], beeps: 1 },
];
for (const { name, at, text, insert, typed: keys, beeps } of pasteCases) {
  test(`${name}: only the line being typed takes it`, async () => {
    const page = await openCountingBeeps();
    await pressAll(page, at);
    await (insert ? insertText(page, text) : pasteByKeys(page, text));
    const model = modelScreensFor([...at, ...keys]);
    assert.equal(screenDifference(await readScreen(page), model.at(-1)), '');
    assert.equal(await page.evaluate(() => window.beeps), beeps, 'beeps');
    await page.close();
  });
}
