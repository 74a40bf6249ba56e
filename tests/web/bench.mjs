// The browser edition's figures in headless Chromium: the file's size, load to first frame, key
// to updated screen, and what a waiting page costs. Prints one table; exits 1 when a goal is
// missed. Usage: node bench.mjs [--quick]; the short form measures less, and its timings, which
// a busy machine moves, are figures only.
import { statSync, readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import {
  Enter, Space, cellsOfRun, desktop, evaluateWith, launch, openPage, pagePath, pageUrl, press, typed, waitIdle,
} from './page_driver.mjs';

const quick = process.argv.includes('--quick');
const loads = quick ? 5 : 20;
const runs = quick ? 2 : 8;  // about 60 keys a run
const idleMs = quick ? 2000 : 5000;

// The goals, each with the reason for it.
// The one file comes in within a second over a slow mobile link (2.4 Mbit/s).
const PageSizeGoalKB = 250;
// The title shows at once: within 100 ms nothing feels like a wait.
const FirstPaintGoalMs = 100;
// An answer shows within a frame of a 60 Hz display (16.7 ms) with room to spare.
const KeyLatencyP99GoalMs = 4;

const rows = [];
function report(measure, figure, goal = '(figure)', met = true, timing = false) {
  rows.push({ measure, figure, goal, met, binding: !(quick && timing) });
}
const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
};
const ms = (value) => `${value.toFixed(2)} ms`;

const browser = await launch();
try {
  const size = statSync(pagePath).size;
  report('compat.html', `${(size / 1024).toFixed(1)} KB (${(gzipSync(readFileSync(pagePath)).length / 1024).toFixed(1)} KB gzipped)`,
    `<= ${PageSizeGoalKB} KB`, size <= PageSizeGoalKB * 1024);

  // Each load in a new page; the first frame is the browser's first contentful paint, which is
  // the title's text, and the program's first grid update is the page's own mark.
  const painted = [];
  const updated = [];
  for (let i = 0; i < loads; ++i) {
    const page = await browser.newPage();
    await page.setViewport(desktop);
    await page.goto(pageUrl);
    await waitIdle(page);
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    const [paint, mark] = await page.evaluate(() => [performance.getEntriesByName('first-contentful-paint')[0].startTime,
      performance.getEntriesByName('compat-first-frame')[0].startTime]);
    painted.push(paint);
    updated.push(mark);
    await page.close();
  }
  report(`load to first grid update, median of ${loads}`, ms(quantile(updated, 0.5)));
  report(`load to first frame painted, median of ${loads}`, ms(quantile(painted, 0.5)), `<= ${FirstPaintGoalMs} ms`,
    quantile(painted, 0.5) <= FirstPaintGoalMs, true);
  report('load to first frame painted, slowest', ms(Math.max(...painted)));

  // Key to updated screen: from the keydown reaching the page (a capturing listener on the window,
  // before the page's own) to the end of the program's grid update (a mutation observer's
  // callback, which runs once the update is done), and to the end of the layout it needs.
  const { page } = await openPage(browser);
  await page.evaluate(() => {
    window.latencies = [];
    window.laidOut = [];
    let pressed = 0;
    addEventListener('keydown', () => { pressed = performance.now(); }, true);
    new MutationObserver(() => {
      if (pressed) {
        window.latencies.push(performance.now() - pressed);
        document.body.offsetHeight;
        window.laidOut.push(performance.now() - pressed);
        pressed = 0;
      }
    }).observe(document.getElementById('screen'), { subtree: true, childList: true, characterData: true, attributes: true });
  });
  const oneRun = [Space, Space, ...typed('jane doe'), Enter, ...typed('john doe'), Enter, Space,
    ...typed('1234512345123451234512345'), Space, Space, ...typed('5432154321543215432154321'), Space, ...typed('a')];
  for (let run = 0; run < runs; ++run) {
    for (const k of oneRun) {
      await press(page, k);
    }
  }
  const [latencies, laidOut] = await page.evaluate(() => [window.latencies, window.laidOut]);
  report(`key to updated screen p50 (${latencies.length} keys)`, ms(quantile(latencies, 0.5)));
  report('key to updated screen p99', ms(quantile(latencies, 0.99)), `<= ${KeyLatencyP99GoalMs} ms`,
    quantile(latencies, 0.99) <= KeyLatencyP99GoalMs, true);
  report('key to updated screen, slowest', ms(Math.max(...latencies)));
  report('key to updated and laid-out screen p50 / p99',
    `${ms(quantile(laidOut, 0.5))} / ${ms(quantile(laidOut, 0.99))}`);

  // What waiting costs: the renderer's main-thread task time, the cells changed and the timers,
  // over `idleMs` on a still question screen and on the blinking title.
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  async function waitingCost() {
    const taskTime = async () => (await client.send('Performance.getMetrics')).metrics
      .find((metric) => metric.name === 'TaskDuration').value * 1000;
    const before = await taskTime();
    const changes = await evaluateWith(page, [cellsOfRun], async (duration) => {
      const runs = new Map();
      const observer = new MutationObserver((records) => records.forEach((record) => {
        runs.set(record.target, (runs.get(record.target) || 0) + 1);
      }));
      observer.observe(document.getElementById('screen'), { subtree: true, childList: true, characterData: true, attributes: true });
      await new Promise((done) => setTimeout(done, duration));
      observer.disconnect();
      const blinking = [...document.querySelectorAll('#screen .k')].flatMap(cellsOfRun);
      const changed = [...runs.keys()].flatMap((run) => (run.isConnected && run.tagName === 'SPAN' ? cellsOfRun(run) : [-1]));
      const counts = [...runs.values()];
      return { changesPerRun: counts.length ? counts.reduce((a, b) => a + b) / counts.length : 0, count: counts.length,
        changed: changed.length, onlyBlinking: changed.every((cell) => blinking.includes(cell)), blinking: blinking.length };
    }, idleMs);
    return { ...changes, busyMs: (await taskTime()) - before };
  }
  for (const k of [Space, Space, ...typed('a b'), Enter, ...typed('c d'), Enter, Space]) {
    await press(page, k);
  }
  const still = await waitingCost();
  const seconds = idleMs / 1000;
  report(`waiting on a question, main-thread busy time over ${seconds} s`, ms(still.busyMs), '(figure)');
  report(`waiting on a question, elements changed over ${seconds} s`, `${still.count}`, '0', still.count === 0);
  await page.goto(pageUrl);
  await waitIdle(page);
  const blinking = await waitingCost();
  report(`waiting on the title, main-thread busy time over ${seconds} s`, ms(blinking.busyMs), '(figure)');
  const perSecond = blinking.changesPerRun / seconds;
  report('waiting on the title, changes of a blinking run a second',
    `${perSecond.toFixed(2)} (${blinking.changed} cells changed, ${blinking.blinking} blink)`, '4 (2 blinks)',
    Math.abs(perSecond - 4) < 0.5 && blinking.onlyBlinking && blinking.changed === blinking.blinking);
} finally {
  await browser.close();
}

console.log('| measure | figure | goal | met |\n|---|---|---|---|');
for (const { measure, figure, goal, met } of rows) {
  console.log(`| ${measure} | ${figure} | ${goal} | ${met ? 'yes' : 'no'} |`);
}
process.exit(rows.every((row) => row.met || !row.binding) ? 0 : 1);
