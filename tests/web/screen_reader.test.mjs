// What a screen reader is told and the accessibility tree, and the page's own markup.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import {
  Enter, Space, key, launch, modelScreensFor, openPage, pagePath, press, typed,
} from './page_driver.mjs';

let browser;
before(async () => { browser = await launch(); });
after(async () => browser?.close());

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
