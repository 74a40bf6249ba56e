// The page around the program: the 80x25 grid of cells, the blink, the keyboard, input methods,
// touch keys and pastes, what a screen reader is told, the user's settings, and the end. The
// program's device (web_device.cpp) calls the functions of Module below. Nothing here is stored
// or sent anywhere.
'use strict';
var Module = (() => {
  const columns = 80;
  const rows = 25;
  const blinkHalfPeriodMs = 250;
  // The keys without a character that a screen reads, which the browser must not act on. The
  // others (function keys, Tab, Esc, the arrows, the page keys) stay the browser's, and still reach
  // the program, whose closing notice takes any key.
  const programKeys = /^(Enter|Backspace)$/;
  // Keys that are no key of their own: modifiers held, and what an input method is busy with.
  const noKeys = /^(Shift|Control|Alt|AltGraph|Meta|CapsLock|NumLock|ScrollLock|Fn|FnLock|Dead|Process|Unidentified|Compose)$/;
  // More than any screen reads at once (a line holds 255): the rest of a longer paste is refused.
  const pasteLimit = 2048;

  const screen = document.getElementById('screen');
  const keysBar = document.getElementById('keys');
  const typing = document.getElementById('typing');
  const endedBar = document.getElementById('ended');
  const textField = document.getElementById('text');
  const said = document.getElementById('said');
  const reducedMotion = matchMedia('(prefers-reduced-motion: reduce)');

  // Each row is one element holding its 80 characters, in runs of one look each: few elements
  // to lay out, and text to select, copy and read. The cells themselves live in these arrays.
  const lines = [];
  // A screen reader reads the live region below instead of the rows, frames and blanks included.
  for (let row = 0; row < rows; ++row) {
    const line = screen.insertBefore(document.createElement('div'), textField);
    line.setAttribute('aria-hidden', 'true');
    lines.push(line);
  }
  const glyphs = new Array(rows * columns).fill(' ');
  const cellLooks = new Array(rows * columns).fill(7);

  // The class names of each look: foreground, background, blink (see cell_changes.h).
  const looks = [];
  for (let look = 0; look < 256; ++look) {
    looks.push(`f${look & 15} b${(look >> 4) & 7}` + (look & 128 ? ' k' : ''));
  }

  const blinkingRuns = new Array(rows).fill([]);  // by row, the runs that blink or hold the cursor
  let cursor = -1;
  let hidden = false;  // the half period in which blinking text and the cursor are off
  let blinkTimer = 0;
  let painted = false;

  function dress(run) {
    const name = run.look + (hidden ? ' off' : '');
    if (run.className !== name) {
      run.className = name;
    }
  }

  // The runs of one row, as [first cell, end, look name, blinks]; the cursor's cell is a run of its own.
  function runsOf(row) {
    const runs = [];
    for (let at = row * columns, end = at + columns; at < end;) {
      const look = cellLooks[at];
      let next = at + 1;
      if (at !== cursor) {
        while (next < end && cellLooks[next] === look && next !== cursor) {
          ++next;
        }
      }
      runs.push([at, next, looks[look] + (at === cursor ? ' cursor' : ''), (look & 128) !== 0 || at === cursor]);
      at = next;
    }
    return runs;
  }

  const sameRuns = (a, b) => a.length === b.length && a.every((run, i) => run[1] === b[i][1] && run[2] === b[i][2]);

  // Repaints one row: only the text of its runs when their looks stay, else the row anew.
  function paintRow(row) {
    const line = lines[row];
    const runs = runsOf(row);
    const textOf = ([at, end]) => glyphs.slice(at, end).join('');
    if (line.runs && sameRuns(line.runs, runs)) {
      runs.forEach((run, i) => {
        const node = line.children[i].firstChild;
        const next = textOf(run);
        if (node.data !== next) {
          node.data = next;
        }
      });
      return;
    }
    const blinking = [];
    line.replaceChildren(...runs.map((run) => {
      const element = document.createElement('span');
      element.look = run[2];
      element.textContent = textOf(run);
      if (run[3]) {
        blinking.push(element);
        dress(element);
      } else {
        element.className = element.look;
      }
      return element;
    }));
    line.runs = runs;
    blinkingRuns[row] = blinking;
  }

  function blink() {
    hidden = !hidden;
    blinkingRuns.forEach((runs) => runs.forEach(dress));
  }

  // The timer runs only while something blinks in a tab on view, and not at all when motion is to
  // be reduced: a still screen costs nothing, and text that would blink is shown.
  function timeBlink() {
    const needed = !document.hidden && !reducedMotion.matches && blinkingRuns.some((runs) => runs.length > 0);
    if (needed && !blinkTimer) {
      blinkTimer = setInterval(blink, blinkHalfPeriodMs);
    } else if (!needed && blinkTimer) {
      clearInterval(blinkTimer);
      blinkTimer = 0;
      if (hidden) {
        blink();
      }
    }
  }
  document.addEventListener('visibilitychange', timeBlink);
  reducedMotion.addEventListener('change', timeBlink);

  // What a screen reader is told: each new screen's text once, row by row, without the frames,
  // symbols and blank rows; after a refused line only the rows it added; nothing for the echo of
  // a typed name. A new element each time, so that even the same text is told again.
  const decoration = /[\u2190-\u21ff\u2300-\u23ff\u2500-\u27bf]/g;
  const spokenText = (row) => row.replace(decoration, ' ').replace(/\s+/g, ' ').trim();
  let toldRows = new Array(rows).fill('');
  let lineEnded = false;  // the program has taken an Enter since the last frame

  function tell(changedRows, cursorBefore) {
    const now = toldRows.slice();
    changedRows.forEach((row) => { now[row] = glyphs.slice(row * columns, (row + 1) * columns).join(''); });
    const changed = [...changedRows].filter((row) => now[row] !== toldRows[row]);
    const echo = !lineEnded && cursor >= 0 && cursorBefore >= 0 &&
      changed.every((row) => row === Math.floor(cursor / columns));
    const added = changed.every((row) => spokenText(toldRows[row]) === '') &&
      now.some((row, r) => !changed.includes(r) && spokenText(row) !== '');
    toldRows = now;
    lineEnded = false;
    if (echo || changed.length === 0) {
      return;
    }
    const spoken = (added ? changed.sort((a, b) => a - b).map((row) => now[row]) : now).map(spokenText).filter(Boolean);
    if (spoken.length > 0) {
      const message = document.createElement('div');
      spoken.forEach((line) => message.appendChild(document.createElement('p')).append(line));
      said.replaceChildren(message);
    }
  }

  function paint(changes, cursorIndex) {
    const cursorBefore = cursor;
    const changedRows = new Set();
    for (let i = 0; i < changes.length; i += 2) {
      const at = changes[i] & 0xffff;
      cellLooks[at] = changes[i] >>> 16;
      glyphs[at] = String.fromCodePoint(changes[i + 1]);
      changedRows.add(Math.floor(at / columns));
    }
    if (cursorIndex !== cursor) {
      for (const at of [cursor, cursorIndex]) {
        if (at >= 0) {
          changedRows.add(Math.floor(at / columns));
        }
      }
      keysBar.className = cursorIndex >= 0 ? 'typing' : '';
      cursor = cursorIndex;
      placeText();
      if ((cursorBefore >= 0) !== (cursor >= 0)) {
        takeFocus();
      }
    }
    changedRows.forEach(paintRow);
    timeBlink();
    tell(changedRows, cursorBefore);
    if (!painted) {
      painted = true;
      performance.mark('compat-first-frame');
    }
  }

  // WCAG's relative luminance and contrast ratio of colours as [red, green, blue] bytes.
  const luminance = (rgb) => rgb.map((byte) => {
    const c = byte / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  }).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
  const contrast = (a, b) => {
    const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (light + 0.05) / (dark + 0.05);
  };
  // The foreground moved the least way towards white or black that brings it to 4.5:1 against the
  // background (to the end that stands out best where neither way does).
  function clearForeground(foreground, background) {
    for (let step = 1; step <= 20; ++step) {
      for (const end of [255, 0]) {
        const mixed = foreground.map((byte) => Math.round(byte + (end - byte) * step / 20));
        if (contrast(mixed, background) >= 4.5) {
          return mixed;
        }
      }
    }
    const end = contrast([255, 255, 255], background) >= contrast([0, 0, 0], background) ? 255 : 0;
    return [end, end, end];
  }

  // The PC colours, as red, green and blue bytes, become the classes of foregrounds and backgrounds.
  // Where more contrast is asked for, each pair of them below 4.5:1 gets a foreground that reaches it,
  // worked out only then (it costs milliseconds that the first frame would wait for); with forced
  // colours the system's own colours, which it keeps clear, replace them all.
  const moreContrast = matchMedia('(prefers-contrast: more)');
  let pcColours = null;
  const colourOf = (i) => [pcColours[3 * i], pcColours[3 * i + 1], pcColours[3 * i + 2]];
  const css = ([r, g, b]) => `rgb(${r},${g},${b})`;

  function setPalette(colours) {
    pcColours = Array.from(colours);  // a copy: the view into the program's memory may not last
    let rules = '';
    for (let i = 0; i < 16; ++i) {
      const colour = css(colourOf(i));
      rules += `.f${i}{color:${colour}}` + (i < 8 ? `.b${i}{background:${colour};--b:${colour}}` : '');
    }
    document.getElementById('palette').textContent = rules;
    clearPairs();
  }

  function clearPairs() {
    const style = document.getElementById('clearer');
    if (!moreContrast.matches || !pcColours || style.textContent) {
      return;
    }
    let rules = '';
    for (let i = 0; i < 16; ++i) {
      for (let j = 0; j < 8; ++j) {
        if (contrast(colourOf(i), colourOf(j)) < 4.5) {
          rules += `.f${i}.b${j}{color:${css(clearForeground(colourOf(i), colourOf(j)))}}`;
        }
      }
    }
    style.textContent = `@media (prefers-contrast: more){${rules}}`;
  }
  moreContrast.addEventListener('change', clearPairs);

  // The keys not yet taken, from `head` on: taking one is cheap however many a paste queued.
  let queue = [];
  let head = 0;
  let wake = null;
  let ended = null;

  function push(key, modifiers) {
    if (ended) {
      return;
    }
    queue.push({name: key, modifiers});
    if (wake) {
      const resume = wake;
      wake = null;
      resume();
    }
  }

  // The oldest key event not yet taken, or undefined.
  function takeKey() {
    if (head === queue.length) {
      return undefined;
    }
    const key = queue[head++];
    if (head === queue.length) {
      queue = [];
      head = 0;
    }
    lineEnded ||= key.name === 'Enter';
    return key;
  }

  // A paste's refused rest beeps once, unless the program has beeped for the keys it did take.
  let refusedRest = false;
  let beepedSincePaste = false;
  function keyArrived() {
    if (head < queue.length) {
      return Promise.resolve();
    }
    if (refusedRest && !beepedSincePaste) {
      beep();
    }
    refusedRest = false;
    return new Promise((resolve) => { wake = resolve; });
  }

  function programEnded() {
    keysBar.hidden = true;
    endedBar.hidden = false;
    fit();
    document.getElementById('again').focus();
    return new Promise((resolve) => { ended = resolve; });
  }

  document.getElementById('again').addEventListener('click', () => {
    const resume = ended;
    ended = null;
    endedBar.hidden = true;
    keysBar.hidden = !touch;
    fit();
    takeFocus();
    if (resume) {
      resume();
    }
  });

  function beep() {
    beepedSincePaste = true;
    try {
      const audio = new AudioContext();
      const tone = audio.createOscillator();
      tone.frequency.value = 800;
      tone.connect(audio.destination);
      tone.onended = () => audio.close();
      tone.start();
      tone.stop(audio.currentTime + 0.1);
    } catch {
      // No sound here: the key is refused all the same.
    }
  }

  // AltGr, which some systems report as Ctrl and Alt held, only picks the character typed.
  const modifiersOf = (event) => (event.getModifierState('AltGraph') ? 0 :
    (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0) | (event.metaKey ? 8 : 0));

  // A key the program reads: a character typed without Ctrl or Meta (nor Alt with an ASCII one, the
  // browser's menus), Enter or Backspace. Every other key, and a key an input method is composing
  // with, stays the browser's.
  function programKey(event) {
    if (event.isComposing) {
      return false;
    }
    const modifiers = modifiersOf(event);
    if ([...event.key].length === 1) {
      return (modifiers & (4 | 8)) === 0 && !((modifiers & 2) !== 0 && event.key < '\x80');
    }
    return programKeys.test(event.key);
  }

  // A key without a character, pressed without Ctrl, Meta or Alt, that the browser keeps for itself.
  function browserKey(event) {
    return !event.isComposing && [...event.key].length > 1 && !programKeys.test(event.key) &&
      !noKeys.test(event.key) && (modifiersOf(event) & (2 | 4 | 8)) === 0;
  }

  document.addEventListener('keydown', (event) => {
    if (ended) {
      return;
    }
    if (programKey(event)) {
      event.preventDefault();
      push(event.key, modifiersOf(event));
    } else if (browserKey(event)) {
      push(event.key, modifiersOf(event));
    }
  });
  // A character key left to the browser with Ctrl, Meta or Alt (its shortcuts) types nothing here.
  document.addEventListener('keypress', (event) => {
    if (!event.isComposing && (modifiersOf(event) & (2 | 4 | 8)) !== 0 && !programKey(event)) {
      event.preventDefault();
    }
  });

  // Text typed without a key of its own: each character a key, a line break Enter.
  function typeText(typed) {
    for (const character of typed.replace(/\r\n?/g, '\n')) {
      push(character === '\n' ? 'Enter' : character === '\t' ? 'Tab' : character, 0);
    }
  }

  document.addEventListener('paste', (event) => {
    event.preventDefault();
    const pasted = [...event.clipboardData.getData('text/plain')];
    refusedRest = pasted.length > pasteLimit;
    beepedSincePaste = false;
    typeText(pasted.slice(0, pasteLimit).join(''));
  });

  // Text from an input method, dictation, an on-screen keyboard or the system keyboard's field:
  // inserted text and line breaks arrive as input events, which are taken and cancelled; composed
  // text is left to the field while it is composed and typed once, as committed, when it ends.
  function takeTextFrom(field) {
    field.addEventListener('beforeinput', (event) => {
      if (event.isComposing || event.inputType === 'insertCompositionText') {
        return;
      }
      if (event.inputType === 'deleteContentBackward') {
        push('Backspace', 0);
      } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        push('Enter', 0);
      } else if (event.inputType.startsWith('insert') && event.data) {
        typeText(event.data);
      } else {
        return;
      }
      event.preventDefault();
    });
    field.addEventListener('compositionstart', () => field.classList.add('composing'));
    field.addEventListener('compositionend', (event) => {
      field.classList.remove('composing');
      typeText(event.data || field.value);
      field.value = '';
    });
    // Whatever is left in the field outside a composition has been typed already.
    field.addEventListener('input', (event) => {
      if (!event.isComposing) {
        field.value = '';
      }
    });
  }
  takeTextFrom(textField);
  takeTextFrom(typing);

  // Touch keys. Tapping one leaves the focus where it was, so that the name field keeps the system
  // keyboard up from one name to the next.
  keysBar.addEventListener('mousedown', (event) => {
    if (event.target.closest('button')) {
      event.preventDefault();
    }
  });
  keysBar.addEventListener('click', (event) => {
    const key = event.target.dataset && event.target.dataset.key;
    if (key) {
      push(key, 0);
    }
  });

  const touch = matchMedia('(pointer: coarse)').matches;
  keysBar.hidden = !touch;

  // The element that takes typed text holds the focus while the program runs: on a touch screen the
  // name field while a name is typed (which brings up the system keyboard where the browser
  // allows it), and the screen itself between names; elsewhere the field inside the screen.
  function takeFocus() {
    if (ended) {
      return;
    }
    if (!touch) {
      textField.focus({preventScroll: true});
    } else if (cursor >= 0) {
      typing.focus({preventScroll: true});
    } else {
      screen.focus({preventScroll: true});
    }
  }
  if (touch) {
    screen.tabIndex = -1;
  }
  // A click anywhere but on a button gives the focus back, unless it selected text to copy.
  document.addEventListener('click', (event) => {
    if (!event.target.closest('button, input') && getSelection().isCollapsed) {
      takeFocus();
    }
  });

  // The input method's window opens over the cursor's cell.
  function placeText() {
    const at = Math.max(cursor, 0);
    textField.style.transform = `translate(calc(${at % columns} * var(--w)), calc(${Math.floor(at / columns)} * 2 * var(--w)))`;
  }

  // Whole device pixels a cell, twice as high as wide, as large as the window allows with the bars
  // under it, above the system keyboard where one shows. Browser zoom keeps the cell's size from
  // before it, so that the text grows with it and the page scrolls; back at the first zoom the
  // fit is as before.
  const probe = document.getElementById('probe');
  const firstRatio = devicePixelRatio;
  function fit() {
    const zoom = devicePixelRatio / firstRatio;
    const bars = (keysBar.hidden ? 0 : keysBar.offsetHeight) + (endedBar.hidden ? 0 : endedBar.offsetHeight) +
      document.getElementById('turn').offsetHeight;
    const height = touch && visualViewport ? visualViewport.height * visualViewport.scale : innerHeight;
    // The window's size in CSS pixels is rounded: a zoomed size may fall a little short of it.
    const fitted = Math.max(2, Math.floor(0.05 + Math.min(innerWidth * zoom / columns, (height * zoom - bars) / (2 * rows))));
    const width = Math.max(1, Math.round(fitted * devicePixelRatio)) / devicePixelRatio;
    const style = document.body.style;
    style.setProperty('--w', `${width}px`);
    style.setProperty('--gap', `${width - probe.getBoundingClientRect().width / columns}px`);
  }
  addEventListener('resize', fit);
  visualViewport?.addEventListener('resize', fit);
  const bars = new ResizeObserver(fit);
  [keysBar, endedBar].forEach((bar) => bars.observe(bar));
  document.fonts.ready.then(fit);
  fit();
  takeFocus();

  return {
    setPalette, paint, takeKey, keyArrived, programEnded, beep,
    // True while the program waits for a key and none is queued: what a test waits for.
    idle: () => wake !== null || ended !== null,
  };
})();
