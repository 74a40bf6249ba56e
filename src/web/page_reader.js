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
