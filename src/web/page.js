// The page around the program: the 80x25 grid of cells, the blink, the keyboard, touch keys and
// pastes, and the end. The program's device (web_device.cpp) calls the functions of Module below.
// Nothing here is stored or sent anywhere.
'use strict';
var Module = (() => {
  const columns = 80;
  const rows = 25;
  const blinkHalfPeriodMs = 250;
  // The key names the program has a key text for; the browser's own action for them is prevented.
  const programKeys = /^(F\d\d?|Arrow(Up|Down|Left|Right)|Home|End|Page(Up|Down)|Insert|Delete|Enter|Backspace|Tab|Escape)$/;

  const screen = document.getElementById('screen');
  const keysBar = document.getElementById('keys');
  const typing = document.getElementById('typing');
  const endedBar = document.getElementById('ended');

  // Each row is one element holding its 80 characters, in runs of one look each: few elements
  // to lay out, and text to select, copy and read. The cells themselves live in these arrays.
  const lines = [];
  for (let row = 0; row < rows; ++row) {
    lines.push(screen.appendChild(document.createElement('div')));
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
    const text = ([at, end]) => glyphs.slice(at, end).join('');
    if (line.runs && sameRuns(line.runs, runs)) {
      runs.forEach((run, i) => {
        const node = line.children[i].firstChild;
        const next = text(run);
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
      element.textContent = text(run);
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

  // The timer runs only while something blinks: a still screen costs nothing.
  function timeBlink() {
    const needed = blinkingRuns.some((runs) => runs.length > 0);
    if (needed && !blinkTimer) {
      blinkTimer = setInterval(blink, blinkHalfPeriodMs);
    } else if (!needed && blinkTimer) {
      clearInterval(blinkTimer);
      blinkTimer = 0;
      hidden = false;
    }
  }

  function paint(changes, cursorIndex) {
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
    }
    changedRows.forEach(paintRow);
    timeBlink();
    if (!painted) {
      painted = true;
      performance.mark('compat-first-frame');
    }
  }

  // The PC colours, as red, green and blue bytes, become the classes of foregrounds and backgrounds.
  function setPalette(colours) {
    const hex = (i) => `rgb(${colours[3 * i]},${colours[3 * i + 1]},${colours[3 * i + 2]})`;
    let rules = '';
    for (let i = 0; i < 16; ++i) {
      rules += `.f${i}{color:${hex(i)}}` + (i < 8 ? `.b${i}{background:${hex(i)}}` : '');
    }
    document.getElementById('palette').textContent = rules;
  }

  const queue = [];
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
  const takeKey = () => queue.shift();

  function keyArrived() {
    return queue.length > 0 ? Promise.resolve() : new Promise((resolve) => { wake = resolve; });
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
    screen.focus();
    if (resume) {
      resume();
    }
  });

  function beep() {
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

  document.addEventListener('keydown', (event) => {
    if (ended || event.isComposing) {
      return;
    }
    const character = [...event.key].length === 1;
    // Copy, paste and the browser's other shortcuts stay the browser's.
    if (character ? (modifiersOf(event) & (4 | 8)) !== 0 : !programKeys.test(event.key)) {
      return;
    }
    event.preventDefault();
    push(event.key, modifiersOf(event));
  });

  document.addEventListener('paste', (event) => {
    event.preventDefault();
    const text = event.clipboardData.getData('text/plain').replace(/\r\n?/g, '\n');
    for (const character of text) {
      push(character === '\n' ? 'Enter' : character === '\t' ? 'Tab' : character, 0);
    }
  });

  // Touch keys, and the system keyboard's typing into the name field.
  keysBar.addEventListener('click', (event) => {
    const key = event.target.dataset && event.target.dataset.key;
    if (key) {
      push(key, 0);
    }
  });
  typing.addEventListener('input', (event) => {
    if (event.inputType === 'deleteContentBackward') {
      push('Backspace', 0);
    } else if (event.inputType === 'insertLineBreak') {
      push('Enter', 0);
    } else if (event.data) {
      for (const character of event.data) {
        push(character, 0);
      }
    }
    typing.value = '';
  });

  const touch = matchMedia('(pointer: coarse)').matches;
  keysBar.hidden = !touch;

  // Whole pixels a cell, twice as high as wide, as large as the window allows.
  const probe = document.getElementById('probe');
  function fit() {
    const bars = (keysBar.hidden ? 0 : keysBar.offsetHeight) + (endedBar.hidden ? 0 : endedBar.offsetHeight) +
      document.getElementById('turn').offsetHeight;
    const width = Math.max(2, Math.floor(Math.min(innerWidth / columns, (innerHeight - bars) / (2 * rows))));
    const style = document.body.style;
    style.setProperty('--w', `${width}px`);
    style.setProperty('--gap', `${width - probe.getBoundingClientRect().width / columns}px`);
  }
  addEventListener('resize', fit);
  document.fonts.ready.then(fit);
  fit();
  screen.focus();

  return {
    setPalette, paint, takeKey, keyArrived, programEnded, beep,
    // True while the program waits for a key and none is queued: what a test waits for.
    idle: () => wake !== null || ended !== null,
  };
})();
