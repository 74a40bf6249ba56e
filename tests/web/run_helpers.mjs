// What the tests of whole runs in the page share: the keys of the runs
// they make, the kinds of screen a run shows, and a run typed key by key against the model's screens.
import assert from 'node:assert/strict';
import { Enter, Space, key, modelScreensFor, press, readScreen, screenDifference, typed } from './page_driver.mjs';

// One run from the title to the report: two names and two sheets of 25 answers.
export function runToReport(female, male, femaleAnswers, maleAnswers) {
  return [Space, Space, ...typed(female), Enter, ...typed(male), Enter, Space, ...typed(femaleAnswers), Space, Space,
    ...typed(maleAnswers), Space];
}
export const firstRun = runToReport('jane doe', 'john doe', '5b' + '1234512345123451234512345', '3'.repeat(25));
export const secondRun = runToReport('Ann Lee', 'Bob Ray', '2'.repeat(25), '4'.repeat(24) + '1');
export const wholeSession = [...firstRun, key('a', '61'), ...secondRun, key('q', '71')];

// The kinds of screen a run shows, by a text each shows, for the screenshots.
export const screenKinds = [
  ['title', 'Sexual Compatibility Test'], ['instructions', 'This program measures'], ['name-entry', 'of FEMALE'],
  ['interview', 'INTERVIEW FOR'], ['question', 'QUESTION #'], ['portion-done', 'That concludes'],
  ['report', 'COMPATIBILITY RATING'], ['closing-notice', 'Thank you for taking'],
];

// Presses each key and checks the screen after it against the model's; returns the screens.
export async function typeAndCompare(page, keys, { act = press, afterEach = async () => {} } = {}) {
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
