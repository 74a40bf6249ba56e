// A whole run of the page in a real browser with a real screen reader (Orca, set up by
// tests/screen-reader), typed with xdotool, and what the speech synthesizer was given after each
// key, read from the log its stand-in keeps; then the checks of what was heard against the
// console model. Usage: node heard_run.mjs BROWSER SPEECH_LOG OUTPUT_JSON, BROWSER firefox or
// chromium, in the X display and D-Bus session of the screen reader.
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Enter, Space, key, modelScreensFor, pageUrl, typed } from './page_driver.mjs';
import { runToReport } from './run_helpers.mjs';

const [browserName, speechLog, output] = process.argv.slice(2);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Each utterance ends with a NUL in the log.
const utterances = () => readFileSync(speechLog, 'latin1').split('\0').slice(0, -1)
  .map((text) => Buffer.from(text, 'latin1').toString('utf8'));

// Waits until the synthesizer has been given nothing new for as long as the stand-in takes to say
// the last utterance (10 ms a character) and 700 ms more; fails after `limitMs`.
async function waitQuiet(limitMs = 60000) {
  const start = Date.now();
  let count = utterances().length;
  let since = Date.now();
  for (;;) {
    await sleep(100);
    const now = utterances();
    if (now.length !== count) {
      count = now.length;
      since = Date.now();
    }
    const last = now.at(-1) ?? '';
    if (Date.now() - since >= 700 + last.length * 10) {
      return;
    }
    if (Date.now() - start > limitMs) {
      throw new Error(`speech still going after ${limitMs} ms`);
    }
  }
}

async function waitFor(text, limitMs = 60000) {
  const start = Date.now();
  while (!utterances().some((said) => said.includes(text))) {
    if (Date.now() - start > limitMs) {
      throw new Error(`"${text}" not heard within ${limitMs} ms; heard: ${JSON.stringify(utterances())}`);
    }
    await sleep(100);
  }
}

// A first start without its welcome pages, prompts or restored tabs.
const firefoxSettings = {
  'browser.startup.homepage_override.mstone': 'ignore', 'startup.homepage_welcome_url': '',
  'browser.aboutwelcome.enabled': false, 'datareporting.policy.dataSubmissionEnabled': false,
  'browser.shell.checkDefaultBrowser': false, 'browser.sessionstore.resume_from_crash': false,
};

function startBrowser() {
  const profile = mkdtempSync(join(tmpdir(), `compat-${browserName}-`));
  if (browserName === 'firefox') {
    writeFileSync(join(profile, 'user.js'), Object.entries(firefoxSettings)
      .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`).join(''));
    return spawn('firefox-esr', ['--no-remote', '--profile', profile, pageUrl], { detached: true, stdio: 'ignore' });
  }
  const root = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
  return spawn('chromium', [...root, '--force-renderer-accessibility', '--no-first-run', '--no-default-browser-check',
    '--disable-gpu', `--user-data-dir=${profile}`, pageUrl], { detached: true, stdio: 'ignore' });
}

// A key of the model's as xdotool names it.
const xKey = ({ name }) => ({ ' ': 'space', Enter: 'Return' }[name] ?? name);

const firstRun = [...runToReport('jane doe', 'john doe', '12345'.repeat(5), '3'.repeat(25)), key('q', '71')];
const secondRun = [Space, Space, ...typed('ann lee'), Enter, ...typed('bob ray'), Enter, Space, ...typed('1')];
// The steps typed: the first run to its closing notice, the key that ends it, Enter on "Start
// again", and a second run to its second question.
const steps = [...firstRun.map((k) => ({ keys: [xKey(k)] })), { keys: ['x'] }, { keys: ['Return'] },
  ...secondRun.map((k) => ({ keys: [xKey(k)] }))];

const browser = startBrowser();
const heard = [];
try {
  await waitFor('Press <SPACE BAR> to begin.');
  await waitQuiet();
  heard.push({ after: 'load', said: utterances() });
  for (const step of steps) {
    const before = utterances().length;
    execFileSync('xdotool', ['key', '--clearmodifiers', ...step.keys]);
    await waitQuiet();
    heard.push({ after: step.keys.join(' '), said: utterances().slice(before) });
  }
} finally {
  process.kill(-browser.pid, 'SIGTERM');
}
writeFileSync(output, JSON.stringify(heard, null, 1));

// What was heard after each step, as one text: utterances joined, blanks run together.
const textOf = (said) => said.join(' ').replace(/\s+/g, ' ');
// The lines of a screen as the model tells them, each heard after the other.
function heardInOrder(said, lines, what) {
  const text = textOf(said);
  let at = 0;
  for (const line of lines) {
    const found = text.indexOf(line.replace(/\s+/g, ' '), at);
    assert.ok(found >= 0, `${what}: "${line}" not heard in order in ${JSON.stringify(text)}`);
    at = found + line.length;
  }
}

const first = modelScreensFor(firstRun);
const second = modelScreensFor(secondRun);
const failures = [];
const check = (name, body) => {
  try {
    body();
    console.log(`ok - ${browserName}: ${name}`);
  } catch (error) {
    failures.push(name);
    console.log(`not ok - ${browserName}: ${name}\n  ${error.message.split('\n').join('\n  ')}`);
  }
};
const firstHeard = heard.slice(0, firstRun.length + 1);
check('the title with its warning at load', () => heardInOrder(heard[0].said, first[0].told, 'the title'));
check('each screen of the first run heard whole, in order', () => firstHeard.forEach((entry, i) => {
  heardInOrder(entry.said, first[i].told, `after ${entry.after} (step ${i})`);
}));
check('every question with its five answers in order', () => {
  let questions = 0;
  firstHeard.forEach((entry, i) => {
    const question = first[i].told.findIndex((line) => line.startsWith('QUESTION #'));
    if (question >= 0) {
      assert.deepEqual(first[i].told.slice(question + 2, question + 7).map((line) => line.slice(0, 4)),
        ['<1> ', '<2> ', '<3> ', '<4> ', '<5> ']);
      heardInOrder(entry.said, first[i].told.slice(question, question + 7), `question after step ${i}`);
      ++questions;
    }
  });
  assert.equal(questions, 50);
});
check('the report\'s figures with their symbols said, the verdict before the keys', () => {
  const report = firstHeard.find((entry) => textOf(entry.said).includes('COMPATIBILITY EVALUATION'));
  heardInOrder(report.said, ['VARIANCE IN ANSWERS equals 32', 'COMPATIBILITY RATING equals 68 percent', 'POOR',
    'You vary greatly in your sexual attitudes and needs.', 'Enter <Q> to quit or <A> to run the program again.'], 'the report');
});
check('the end told', () => heardInOrder(heard[firstRun.length + 1].said, ['The program has ended.'], 'after the last key'));
check('a second run typed and heard', () => {
  const secondHeard = heard.slice(firstRun.length + 2);
  assert.equal(secondHeard.length, secondRun.length + 1);
  secondHeard.forEach((entry, i) => heardInOrder(entry.said, second[i].told, `second run, after ${entry.after} (step ${i})`));
  assert.ok(!secondHeard.some((entry) => /No more|not found/i.test(textOf(entry.said))), 'no key taken by browse mode');
});
process.exit(failures.length === 0 ? 0 : 1);
