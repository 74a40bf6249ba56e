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
    setPalette, paint, tell, takeKey, keyArrived, programEnded, beep,
    // True while the program waits for a key and none is queued: what a test waits for.
    idle: () => wake !== null || ended !== null,
  };
