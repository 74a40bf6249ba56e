// The page in WebKitGTK (its MiniBrowser, driven through WebKitWebDriver under Xvfb): no window
// size makes it scroll. The other engines' tests of the same are in window_and_paper.test.mjs.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { after, before, test } from 'node:test';
import { pageUrl } from './page_driver.mjs';

// Debian puts the MiniBrowser beside the library of the API version it was built for.
const miniBrowser = ['webkit2gtk-4.1', 'webkitgtk-6.0', 'webkit2gtk-4.0']
  .flatMap((api) => readdirSync('/usr/lib').map((dir) => `/usr/lib/${dir}/${api}/MiniBrowser`))
  .find((path) => existsSync(path));
let driver;
let base;
let session;

const freePort = () => new Promise((resolve) => {
  const server = createServer().listen(0, '127.0.0.1', () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  });
});

// One WebDriver command; its value, or the driver's error thrown.
async function command(method, path, body) {
  const response = await fetch(`${base}${path}`, { method, headers: { 'Content-Type': 'application/json' },
    body: body && JSON.stringify(body) });
  const { value } = await response.json();
  if (!response.ok) {
    throw new Error(`${method} ${path}: ${value.error}: ${value.message}`);
  }
  return value;
}

before(async () => {
  assert.ok(miniBrowser, 'no MiniBrowser under /usr/lib');
  const port = await freePort();
  base = `http://127.0.0.1:${port}`;
  // Its own process group, so that Xvfb and the driver end with it.
  driver = spawn('xvfb-run', ['-a', 'WebKitWebDriver', `--port=${port}`], { detached: true, stdio: 'ignore' });
  for (let tries = 0; ; ++tries) {
    try {
      await command('GET', '/status');
      break;
    } catch (error) {
      if (tries === 100) {
        throw error;
      }
      await new Promise((done) => setTimeout(done, 100));
    }
  }
  const capabilities = { browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] } };
  session = (await command('POST', '/session', { capabilities: { alwaysMatch: capabilities } })).sessionId;
});

after(async () => {
  if (session) {
    await command('DELETE', `/session/${session}`).catch(() => {});
  }
  // The driver's group may be gone already when it failed to start: that failure is the test's.
  if (driver && driver.exitCode === null) {
    process.kill(-driver.pid);
  }
});

const evaluate = (script) => command('POST', `/session/${session}/execute/sync`, { script, args: [] });

test('webkit: no window size makes the page scroll or draw a scroll bar', async () => {
  const found = [];
  // Window sizes with the browser's own bars; the page gets some 40 pixels less of the height.
  for (const [width, height] of [[1280, 800], [1280, 1100], [800, 600], [816, 700], [816, 900], [768, 1024], [640, 900]]) {
    await command('POST', `/session/${session}/window/rect`, { width, height });
    await command('POST', `/session/${session}/url`, { url: pageUrl });
    await command('POST', `/session/${session}/execute/async`, {
      script: 'const done = arguments[0]; const wait = () => (window.Module?.idle?.() ? done() : setTimeout(wait, 20)); wait();',
      args: [] });
    const seen = await evaluate(`const root = document.scrollingElement;
      return { across: root.scrollWidth - root.clientWidth, down: root.scrollHeight - root.clientHeight,
        scrollBars: innerWidth > root.clientWidth || innerHeight > root.clientHeight };`);
    if (seen.across > 0 || seen.down > 0 || seen.scrollBars) {
      found.push(`${width}x${height}: ${JSON.stringify(seen)}`);
    }
  }
  assert.deepEqual(found, []);
});
