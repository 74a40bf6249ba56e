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
  // allows with the bars under it, above the system keyboard where one shows. Browser zoom keeps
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
  let rowsShown = rows;
  function fit() {
    const zoom = devicePixelRatio / firstRatio;
    const bars = (keysBar.hidden ? 0 : keysBar.offsetHeight) + (endedBar.hidden ? 0 : endedBar.offsetHeight) +
      document.getElementById('turn').offsetHeight;
    const view = touch && visualViewport ? visualViewport : null;
    const room = (view ? view.height * view.scale : innerHeight) * zoom - bars;
    const across = wholePixels(innerWidth * zoom / columns);
    let fitted = Math.max(2, Math.min(across, wholePixels(room / (2 * rows))));
    const typingAboveKeyboard = view !== null && cursor >= 0 && fitted < legibleCell && across >= legibleCell;
    if (typingAboveKeyboard) {
      fitted = legibleCell;
    }
    rowsShown = typingAboveKeyboard ? Math.max(1, Math.min(rows, Math.floor(room / (2 * fitted)))) : rows;
    document.body.classList.toggle('above-keyboard', typingAboveKeyboard);
    document.body.style.paddingTop = typingAboveKeyboard ? `${view.offsetTop}px` : '';
    const width = Math.max(1, Math.round(fitted * devicePixelRatio)) / devicePixelRatio;
    const style = document.body.style;
    style.setProperty('--w', `${width}px`);
    style.setProperty('--gap', `${width - probe.getBoundingClientRect().width / columns}px`);
    screen.style.height = rowsShown < rows ? `${rowsShown * 2 * width}px` : '';
    showTypedRows();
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
