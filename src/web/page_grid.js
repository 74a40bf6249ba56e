  // The page's script (make_page.py puts its parts, in the order CMake lists them, into one
  // function): its constants and elements, the 80x25 grid of cells in runs of one look a row, the
  // blink, and painting a frame.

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
    line.style.setProperty('--row', row);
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
        if (touch) {
          fit();
        }
      }
    }
    changedRows.forEach(paintRow);
    if (rowsShown < rows) {
      showTypedRows();
    }
    timeBlink();
    if (!painted) {
      painted = true;
      performance.mark('compat-first-frame');
    }
  }
