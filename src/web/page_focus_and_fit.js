  // The page's script: the touch keys, the focus, the fit of the grid to the window, and the
  // functions of Module that the program's device calls.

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

  // Whole device pixels a cell (at the first zoom), twice as high as wide, as large as the window
  // allows with the bars under it, above the system keyboard where one shows, and the grid's origin
  // on a whole device pixel too, so that no edge of a cell falls between two. Browser zoom keeps
  // the cell's size from before it, so that the text grows with it and the page scrolls; back at
  // the first zoom the fit is as before. While a name is typed above a phone's keyboard that leaves
  // too little height for the whole grid at a legible size, the cells keep that size and the grid
  // shows only the rows from the prompt to the name, in the part of the page left in view.
  const probe = document.getElementById('probe');
  const firstRatio = devicePixelRatio;
  // The window's size in CSS pixels is rounded: a zoomed size may fall a little short of it.
  const wholePixels = (size) => Math.floor((0.05 + size) * firstRatio) / firstRatio;
  // The smallest cell whose text is 12 CSS pixels (the font's size is 2 * 2048 / 2384 of the cell's width).
  const legibleCell = Math.ceil(12 * 2384 / (2 * 2048) * firstRatio) / firstRatio;
  // The root's client box is the layout viewport without its scroll bars. innerWidth is the part of
  // the page in view, which grows with the content where a phone's browser zooms out to show it all.
  const layoutViewport = document.documentElement;
  // Touch keys as tall as a finger wants, shorter only where that would shrink the grid's text below legible.
  const keyHeights = [44, 40, 36, 34];
  let rowsShown = rows;

  function fit() {
    if (!keysBar.hidden) {
      fitKeys();
    }
    fitCells(room());
    alignGrid();
    showTypedRows();
  }

  // The tallest touch keys that leave the grid a legible cell, or the cell the shortest keys leave.
  function fitKeys() {
    const keyHeight = (height) => keysBar.style.setProperty('--key', `${height}px`);
    keyHeight(keyHeights.at(-1));
    const wanted = Math.min(legibleCell, cellIn(room()));
    for (const height of keyHeights) {
      keyHeight(height);
      if (cellIn(room()) >= wanted) {
        break;
      }
    }
  }

  // The room for the grid at the first zoom, in CSS pixels: across, down, and the visual viewport
  // where a phone's keyboard may cover part of the page.
  function room() {
    const zoom = devicePixelRatio / firstRatio;
    const bars = (keysBar.hidden ? 0 : keysBar.offsetHeight) + (endedBar.hidden ? 0 : endedBar.offsetHeight) +
      document.getElementById('turn').offsetHeight;
    const view = touch && visualViewport ? visualViewport : null;
    const down = (view ? view.height * view.scale : layoutViewport.clientHeight) * zoom - bars;
    return { across: layoutViewport.clientWidth * zoom, down, view };
  }

  // The largest cell of whole device pixels, twice as high as wide, that lets the whole grid fit.
  const cellIn = ({ across, down }) => Math.max(2, Math.min(wholePixels(across / columns), wholePixels(down / (2 * rows))));

  // Sizes the cells for the room, and lays the page out in the part of it a keyboard leaves in view.
  function fitCells({ across, down, view }) {
    let fitted = cellIn({ across, down });
    const typingAboveKeyboard = view !== null && cursor >= 0 && fitted < legibleCell && wholePixels(across / columns) >= legibleCell;
    if (typingAboveKeyboard) {
      fitted = legibleCell;
    }
    rowsShown = typingAboveKeyboard ? Math.max(1, Math.min(rows, Math.floor(down / (2 * fitted)))) : rows;
    // A keyboard that shrinks only the visual viewport (Safari's) covers the layout's lower part:
    // the page is laid out in the part left in view, where the browser has panned it.
    const covered = view !== null && view.height * view.scale < layoutViewport.clientHeight - 1;
    document.body.classList.toggle('above-keyboard', typingAboveKeyboard);
    document.body.style.paddingTop = covered || typingAboveKeyboard ? `${view.offsetTop}px` : '';
    document.body.style.minHeight = covered ? `${view.height * view.scale}px` : '';
    const width = Math.max(1, Math.round(fitted * devicePixelRatio)) / devicePixelRatio;
    const style = document.body.style;
    style.setProperty('--w', `${width}px`);
    style.setProperty('--narrow', `${width * columns / probe.getBoundingClientRect().width}`);
    screen.style.height = rowsShown < rows ? `${rowsShown * 2 * width}px` : '';
  }

  // Centring puts the grid's origin anywhere between device pixels: it moves back to the last whole one.
  function alignGrid() {
    screen.style.left = screen.style.top = '';
    const box = screen.getBoundingClientRect();
    const offset = (at) => (Math.floor(at * devicePixelRatio + 0.01) - at * devicePixelRatio) / devicePixelRatio;
    screen.style.left = `${offset(box.left + scrollX)}px`;
    screen.style.top = `${offset(box.top + scrollY)}px`;
  }

  // Where the grid shows only some rows: from the screen's first row of text down, or up from the
  // cursor's row as far as they reach.
  function showTypedRows() {
    if (rowsShown === rows) {
      screen.scrollTop = 0;
      return;
    }
    const cursorRow = Math.floor(Math.max(cursor, 0) / columns);
    let first = 0;
    while (first < cursorRow && lines[first].textContent.trim() === '') {
      ++first;
    }
    first = Math.min(Math.max(first, cursorRow - rowsShown + 1), rows - rowsShown);
    screen.scrollTop = first * lines[0].getBoundingClientRect().height;
  }
  addEventListener('resize', fit);
  visualViewport?.addEventListener('resize', fit);
  visualViewport?.addEventListener('scroll', () => rowsShown < rows && fit());
  const bars = new ResizeObserver(fit);
  [keysBar, endedBar].forEach((bar) => bars.observe(bar));
  document.fonts.ready.then(fit);
  fit();
  takeFocus();

  return {
    setPalette, paint, tell, takeKey, keyArrived, programEnded, beep,
    // True while the program waits for a key and none is queued: what a test waits for.
    idle: () => wake !== null || ended !== null,
  };
