// Lighthouse's accessibility and best-practices scores for the page served from 127.0.0.1, on the
// desktop and the mobile settings, with the audits that fell short. Prints one table; exits 1 when
// a desktop score is under 100 or a mobile audit other than the two allowed fails.
// Usage: node audit.mjs [PAGE] (default build-web/compat.html)
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import { pagePath } from './page_driver.mjs';

const page = readFileSync(process.argv[2] || pagePath);
// On a phone the PC's own colours at phone text sizes, and in portrait the whole grid in cells
// too small for the legible-text rule, are what the page keeps (the contrast setting fixes the first).
const allowedOnMobile = new Set(['color-contrast', 'font-size']);

const server = createServer((request, response) => {
  response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
  response.end(page);
});
await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
const url = `http://127.0.0.1:${server.address().port}/compat.html`;
const chrome = await chromeLauncher.launch({
  chromePath: '/usr/bin/chromium',
  chromeFlags: ['--headless=new', '--disable-gpu', ...(process.getuid?.() === 0 ? ['--no-sandbox'] : [])],
});

const rows = [];
let met = true;
try {
  for (const [form, config] of [['desktop', desktopConfig], ['mobile', undefined]]) {
    const flags = { port: chrome.port, output: 'json', logLevel: 'error',
      onlyCategories: ['accessibility', 'best-practices'] };
    const { lhr } = await lighthouse(url, flags, config);
    for (const category of Object.values(lhr.categories)) {
      const failed = category.auditRefs.map((ref) => lhr.audits[ref.id])
        .filter((audit) => audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== 'informative'
          && audit.scoreDisplayMode !== 'manual' && audit.scoreDisplayMode !== 'notApplicable');
      const score = Math.round(category.score * 100);
      const ok = form === 'desktop' ? score === 100
        : failed.every((audit) => allowedOnMobile.has(audit.id));
      met &&= ok;
      rows.push(`| ${form} | ${category.title} | ${score} | ${failed.map((audit) => audit.id).join(', ') || '-'} | ${ok ? 'yes' : 'no'} |`);
    }
  }
} finally {
  await chrome.kill();
  server.close();
}
console.log('| form | category | score | audits short of full marks | met |\n|---|---|---|---|---|');
console.log(rows.join('\n'));
process.exit(met ? 0 : 1);
