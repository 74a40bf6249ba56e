// Drives build-web/compat.html in headless Chromium for the tests and the benchmark: opening the
// page, pressing and tapping keys, reading the screen back cell by cell, and the screens the
// console model shows for the same keys (compat_model_screens from the native build).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { after, before } from 'node:test';
import { dirname, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const repository = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const webBuild = process.env.COMPAT_WEB_BUILD || resolve(repository, 'build-web');
export const pagePath = resolve(webBuild, 'compat.html');
export const pageUrl = pathToFileURL(pagePath).href;
export const screenshots = resolve(webBuild, 'screenshots');
const modelScreens = process.env.COMPAT_MODEL_SCREENS || resolve(repository, 'build/tests/compat_model_screens');

// The PC colours as the page must show them, by colour number.
const palette = ['#000000', '#0000AA', '#00AA00', '#00AAAA', '#AA0000', '#AA00AA', '#AA5500', '#AAAAAA',
  '#555555', '#5555FF', '#55FF55', '#55FFFF', '#FF5555', '#FF55FF', '#FFFF55', '#FFFFFF'];
const computedColours = palette.map((hex) => {
  const [r, g, b] = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
  return `rgb(${r}, ${g}, ${b})`;
});

export const phoneLandscape = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
export const phonePortrait = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
export const desktop = { width: 1280, height: 800 };

// The browsers the tests drive: Chromium through DevTools, Firefox through WebDriver BiDi.
const engines = {
  // Chromium's sandbox refuses to run as root, as in CI.
  chromium: { executablePath: '/usr/bin/chromium', args: ['--disable-gpu', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])] },
  firefox: { browser: 'firefox', executablePath: '/usr/bin/firefox-esr' },
};

export async function launch(engine = 'chromium') {
  if (!existsSync(pagePath)) {
    throw new Error(`${pagePath} is missing: build the web preset first`);
  }
  return puppeteer.launch({ ...engines[engine], headless: true });
}

// What every file of page tests sets up: one browser for all its tests, closed after them, and the
// screenshots' folder. `session.browser` is there once the tests start.
export function sharedBrowser(engine = 'chromium') {
  const session = { browser: null };
  before(async () => {
    session.browser = await launch(engine);
    mkdirSync(screenshots, { recursive: true });
  });
  after(async () => session.browser?.close());
  return session;
}

// Opens the page and waits until the program waits for its first key. `requests` collects the
// URL of every request the page makes; window.refused in the page, every address its content
// security policy refused it.
export async function openPage(browser, viewport = desktop) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.refused = [];
    document.addEventListener('securitypolicyviolation', (event) => window.refused.push(event.blockedURI));
  });
  const requests = [];
  const errors = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('requestfailed', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport(viewport);
  await page.goto(pageUrl);
  await waitIdle(page);
  return { page, requests, errors };
}

export async function waitIdle(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.idle && Module.idle(), { timeout: 10000 });
}

// A key as the browser names it, and the key text the terminal gives for it (in hex, as
// compat_model_screens reads it).
export const key = (name, hex) => ({ name, hex });
export const Enter = key('Enter', '0d');
export const Space = key(' ', '20');
const hexOf = (code) => code.toString(16).padStart(2, '0');
// Each character of `text` as a key; code page 437 beyond ASCII by its code.
export function typed(text, codes = {}) {
  return [...text].map((character) => key(character, codes[character] ?? hexOf(character.charCodeAt(0))));
}

// Presses one key; characters beyond the US layout go straight to the page as the key they are.
export async function press(page, { name }) {
  if ([...name].length === 1 && name.charCodeAt(0) > 126) {
    const client = await page.createCDPSession();
    await client.send('Input.dispatchKeyEvent', { type: 'keyDown', key: name, text: name });
    await client.send('Input.dispatchKeyEvent', { type: 'keyUp', key: name });
    await client.detach();
  } else {
    await page.keyboard.press(name);
  }
  await waitIdle(page);
}

// The screens the console model shows while it waits for each key: screen 0 before the first.
export function modelScreensFor(keys) {
  if (!existsSync(modelScreens)) {
    throw new Error(`${modelScreens} is missing: build compat_model_screens in the native build first`);
  }
  const script = keys.map((k) => k.hex).join('\n') + '\n';
  return JSON.parse(execFileSync(modelScreens, { input: script, maxBuffer: 1 << 28 }).toString());
}

// The page's screen cell by cell, in the form compat_model_screens prints. Each row holds its
// cells' characters in runs of one look.
export async function readScreen(page) {
  return page.evaluate((colours) => {
    const hex = (colour) => colours.indexOf(colour).toString(16);
    const screen = { cursor: -1, text: [], foreground: [], background: [], blink: [] };
    document.querySelectorAll('#screen > div').forEach((row, r) => {
      const parts = { text: '', foreground: '', background: '', blink: '' };
      for (const run of row.children) {
        const characters = [...run.textContent];
        const style = getComputedStyle(run);
        if (run.classList.contains('cursor')) {
          screen.cursor = r * 80 + [...parts.text].length;
        }
        parts.text += run.textContent;
        parts.foreground += hex(style.color).repeat(characters.length);
        parts.background += hex(style.backgroundColor).repeat(characters.length);
        parts.blink += (run.classList.contains('k') ? '1' : '0').repeat(characters.length);
      }
      Object.entries(parts).forEach(([part, value]) => screen[part].push(value));
    });
    return screen;
  }, computedColours);
}

// In the page: the cells a run of the screen holds, as indices row by row from 0.
export function cellsOfRun(run) {
  const row = [...document.querySelectorAll('#screen > div')].indexOf(run.parentNode);
  let column = 0;
  for (let before = run.previousSibling; before; before = before.previousSibling) {
    column += [...before.textContent].length;
  }
  return [...run.textContent].map((_, i) => row * 80 + column + i);
}

// Evaluates `body(argument)` in the page with the functions in `helpers` defined there.
export function evaluateWith(page, helpers, body, argument) {
  return page.evaluate(`(() => { ${helpers.map(String).join('\n')}\n return (${body})(${JSON.stringify(argument)}); })()`);
}

// In the page: the size of one cell, from the first character of the first row.
export function cellSize() {
  const text = document.querySelector('#screen > div > span').firstChild;
  const range = document.createRange();
  range.setStart(text, 0);
  range.setEnd(text, 1);
  const box = range.getBoundingClientRect();
  return [box.width, box.height];
}

// "" when the page shows `expected`, else where it first differs.
export function screenDifference(shown, expected) {
  if (shown.cursor !== expected.cursor) {
    return `cursor at ${shown.cursor}, not ${expected.cursor}`;
  }
  for (const part of ['text', 'foreground', 'background', 'blink']) {
    for (let row = 0; row < 25; ++row) {
      if (shown[part][row] !== expected[part][row]) {
        return `${part} of row ${row + 1}:\n  page:  ${JSON.stringify(shown[part][row])}\n` +
          `  model: ${JSON.stringify(expected[part][row])}`;
      }
    }
  }
  return '';
}

export const rowText = (screen) => screen.text.join('\n');
