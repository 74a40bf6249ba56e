  // What a screen reader is told: the lines the program finds new on each frame (spoken_screen.h),
  // and the end. One element holds them, a line end between two, so that each arrives whole, as
  // one change, in reading order; a new element each time, so that even the same text is told again.
  function tell(text) {
    const message = document.createElement('div');
    message.textContent = text;
    said.replaceChildren(message);
  }
