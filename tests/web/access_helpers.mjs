// What the tests of the ways into the page share: a DevTools call, keys pressed in turn, a touch
// key tapped, the keys to name entry, a question and the report, and the focused element.
import { press, typed, waitIdle, Enter, Space } from './page_driver.mjs';

export async function cdp(page, method, params = {}) {
  const client = await page.createCDPSession();
  try {
    return await client.send(method, params);
  } finally {
    await client.detach();
  }
}

export async function pressAll(page, keys) {
  for (const k of keys) {
    await press(page, k);
  }
}

// Taps a touch key and waits for the program.
export async function tapKey(page, name) {
  await page.tap(`#keys button[data-key="${name}"]`);
  await waitIdle(page);
}

export const toFemaleName = [Space, Space];
export const toQuestion = [Space, Space, ...typed('a b'), Enter, ...typed('c d'), Enter, Space];
export const toReport = [...toQuestion, ...typed('1'.repeat(25)), Space, Space, ...typed('3'.repeat(25)), Space];

// The id of the focused element.
export const focused = (page) => page.evaluate(() => document.activeElement?.id ?? '');
