// What a screen reader is told and the accessibility tree, and the page's own markup.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import {
  Enter, Space, desktop, key, modelScreensFor, openPage, pagePath, press, sharedBrowser, typed, waitIdle,
} from './page_driver.mjs';

const session = sharedBrowser();

// Every node of the accessibility tree with its role and name.
function axNodes(node, found = []) {
  found.push({ role: node.role, name: node.name ?? '' });
  (node.children ?? []).forEach((child) => axNodes(child, found));
  return found;
}

// Opens the page with a record of its live region from the start: window.told holds, for each
// time the region changed, the nodes it was given, the elements it holds and their text as
// laid out (line ends included).
async function openRecorded() {
  const page = await session.browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.told = [];
    const record = (region, records) => {
      const added = records.flatMap((r) => [...r.addedNodes]).filter((node) => node.nodeType === Node.ELEMENT_NODE ||
        node.textContent.trim() !== '');
      window.told.push({ added: added.length, elements: region.querySelectorAll('*').length, text: region.innerText });
    };
    const watch = new MutationObserver(() => {
      const region = document.querySelector('[aria-live]');
      if (region) {
        watch.disconnect();
        new MutationObserver((records) => record(region, records))
          .observe(region, { childList: true, subtree: true, characterData: true });
      }
    });
    watch.observe(document, { childList: true, subtree: true });
  });
  await page.setViewport(desktop);
  await page.goto(`file://${pagePath}`);
  await waitIdle(page);
  return page;
}

const toldTexts = (page) => page.evaluate(() => window.told.map((change) => change.text));

// A row of the model's screen as it is read out where it holds no symbol said as a word: without
// its box-drawing and symbol characters, spaces run together.
const plainRow = (row) => row.replace(/[\u2190-\u21ff\u2300-\u23ff\u2500-\u27bf]/g, ' ').replace(/\s+/g, ' ').trim();

test('the title is told at load as one change, its warning with it', async () => {
  const page = await openRecorded();
  assert.deepEqual(await page.evaluate(() => window.told), [{
    added: 1, elements: 1,
    text: 'Sexual Compatibility Test\nWritten by the compat developers, 2026\nWarning! For Mature Adults Only!\n' +
      'Press <SPACE BAR> to begin.',
  }]);
  await page.close();
});

test('each new screen is told once as one element, its rows in reading order, its figures with their symbols said',
  async () => {
    const page = await openRecorded();
    // The name of one word first: the prompt drawn again changes only the row typed on.
    const refusedOneWord = [...typed('ab'), Enter];
    const refusedComma = [...typed('a,b'), Enter];
    const keys = [Space, Space, ...typed('jane doe'), Enter, ...refusedOneWord, ...refusedComma, ...typed('john doe'), Enter,
      Space, ...typed('5b' + '12345'.repeat(5)), Space, Space, ...typed('3'.repeat(25)), Space, key('q', '71')];
    const model = modelScreensFor(keys);
    // The accessibility tree on each screen told: the application region with its name, the
    // live region, and no frame characters or blank rows among the nodes.
    const trees = [];
    const toldAfter = [];
    for (let i = 0; i < keys.length; ++i) {
      const before = (await page.evaluate(() => window.told.length));
      await press(page, keys[i]);
      const told = await page.evaluate((from) => window.told.slice(from), before);
      toldAfter.push(told);
      if (told.length > 0) {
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
    for (const found of trees) {
      assert.deepEqual(found, { after: found.after, application: ['compat questionnaire'], status: 1, framesRead: [], blankRows: 0 });
    }
    const changes = await page.evaluate(() => window.told);
    assert.deepEqual(changes.filter((change) => change.added !== 1 || change.elements !== 1), [], 'one element a change');
    // Each key's screen is told at most once, and as the console model tells it.
    toldAfter.forEach((told, i) => {
      assert.ok(told.length <= 1, `after key ${i + 1}: ${JSON.stringify(told)}`);
      assert.equal(told[0]?.text ?? '', model[i + 1].told.join('\n'), `after key ${i + 1} (${JSON.stringify(keys[i].name)})`);
    });

    // Every question with its five answers in order; after the first, without the unchanged header.
    let questions = 0;
    model.forEach((screen, i) => {
      const first = screen.text.findIndex((row) => row.includes('QUESTION #'));
      if (first < 0 || i === 0) {
        return;
      }
      const last = screen.text.findIndex((row) => row.includes('Press the number that applies'));
      const rows = screen.text.slice(first, last + 1).map(plainRow).filter(Boolean);
      assert.equal(rows.length, 8, 'the number, the question, five answers and the prompt');
      const told = toldAfter[i - 1][0].text.split('\n');
      assert.deepEqual(told.slice(-rows.length), rows, `question screen after key ${i}`);
      assert.equal(told.length, told.includes(plainRow(screen.text[2])) ? rows.length + 1 : rows.length);
      ++questions;
    });
    assert.equal(questions, 52, 'two sheets of 25, a question backed up to, and the one left');
    const texts = changes.map((change) => change.text);
    assert.ok(texts.includes('Redo from start'), 'a refused name tells Redo from start alone');
    assert.equal(texts.filter((text) => text.includes('Type name of MALE (First and Last)')).length, 2,
      'the second prompt, and again after a name of one word');
    const report = texts.find((text) => text.startsWith('COMPATIBILITY EVALUATION')).split('\n');
    assert.deepEqual(report, ['COMPATIBILITY EVALUATION', 'SUBJECTS: JANE DOE and JOHN DOE', 'VARIANCE IN ANSWERS equals 32',
      'COMPATIBILITY RATING equals 68 percent ->POOR',
      'You vary greatly in your sexual attitudes and needs. Problems related to sex',
      'are surely present. It will take a lot of work to continue this relationship.',
      'Enter <Q> to quit or <A> to run the program again.']);
    assert.match(texts.at(-1), /^Thank you for taking the Sexual Compatibility Test\.\n(.|\n)*\nPress any key to end\.$/);
    await page.close();
  });

test('the end is told, the ended line and Start again are in the application, and the focus stays inside it', async () => {
  const page = await openRecorded();
  const toClosing = [Space, Space, ...typed('a b'), Enter, ...typed('c d'), Enter, Space, ...typed('1'.repeat(25)), Space,
    Space, ...typed('3'.repeat(25)), Space, key('q', '71')];
  for (const k of toClosing) {
    await press(page, k);
  }
  await press(page, key('x', '78'));
  const ended = await page.evaluate(() => {
    const application = document.querySelector('[role="application"]');
    return { endedInside: application.contains(document.getElementById('ended')), focused: document.activeElement.id,
      focusInside: application.contains(document.activeElement) };
  });
  assert.deepEqual(ended, { endedInside: true, focused: 'again', focusInside: true });
  const texts = await toldTexts(page);
  assert.equal(texts.at(-1), 'The program has ended.');
  assert.match(texts.at(-2), /^Thank you for taking/);
  // Start again by the keyboard: the focus goes back to the program's field, and keys type again.
  await page.keyboard.press('Enter');
  await waitIdle(page);
  const again = await page.evaluate(() => ({ focused: document.activeElement.id,
    focusInside: document.querySelector('[role="application"]').contains(document.activeElement) }));
  assert.deepEqual(again, { focused: 'text', focusInside: true });
  await press(page, Space);
  const restarted = (await toldTexts(page)).slice(texts.length);
  assert.equal(restarted.length, 2);
  assert.match(restarted[0], /^Sexual Compatibility Test\n/);
  assert.match(restarted[1], /^This program measures/);
  await page.close();
});

test('the page declares its character set first, says it needs JavaScript, and has a main landmark and heading', async () => {
  const file = readFileSync(pagePath);
  const head = file.subarray(0, 1024).toString('latin1');
  assert.match(head, /<meta charset="utf-8">/i, 'meta charset within the first 1024 bytes');
  const text = file.toString('utf8');
  assert.ok(text.indexOf('Bitstream Vera') > text.indexOf('<meta charset'), 'the font notice is still there, below it');
  const page = await session.browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.goto(`file://${pagePath}`);
  assert.match(await page.evaluate(() => document.body.innerText), /turn JavaScript on/);
  await page.close();
  const { page: running } = await openPage(session.browser);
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
