  // The page's script: the keys queued for the program, the end, the beep, the keyboard, and text
  // from input methods, dictation and pastes.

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
    tell(endedBar.firstChild.data.trim());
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

  // One audio context for every beep. Making one takes tens of milliseconds, too long for the key
  // that beeps, so it is made just after the first key or tap (no page may sound before one). A
  // browser that still holds it suspended lets a later key or tap start it.
  let audio;
  function audioContext() {
    if (audio === undefined) {
      try {
        audio = new AudioContext();
      } catch {
        audio = null;
      }
    }
    return audio;
  }
  for (const gesture of ['keydown', 'pointerdown']) {
    document.addEventListener(gesture, () => {
      if (audio === undefined) {
        setTimeout(audioContext);
      } else if (audio?.state === 'suspended') {
        audio.resume();
      }
    }, { capture: true });
  }

  function beep() {
    beepedSincePaste = true;
    const context = audioContext();
    if (!context) {
      return;
    }
    try {
      const tone = context.createOscillator();
      tone.frequency.value = 800;
      tone.connect(context.destination);
      tone.onended = () => tone.disconnect();
      tone.start();
      tone.stop(context.currentTime + 0.1);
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

  const keyOf = (character) => (character === '\n' ? 'Enter' : character === '\t' ? 'Tab' : character);

  // Text that comes all at once (a paste, a suggestion tapped, a word committed) is text for the
  // line being typed, never answers: where a line is typed it types up to its first line break,
  // which ends the line as Enter; what follows, or all of it on any other screen, is refused with
  // one beep. Of a longer paste only the first pasteLimit characters count.
  function typeAllAtOnce(text) {
    const characters = [...text.replace(/\r\n?/g, '\n')];
    if (characters.length === 0) {
      return;
    }
    if (cursor < 0) {
      beep();
      return;
    }
    const counted = characters.slice(0, pasteLimit);
    const lineEnd = counted.indexOf('\n');
    const line = lineEnd < 0 ? counted : counted.slice(0, lineEnd + 1);
    refusedRest = characters.length > line.length;
    beepedSincePaste = false;
    line.forEach((character) => push(keyOf(character), 0));
  }

  // Text typed without a key of its own: one character is a key, more come all at once.
  function typeText(typed) {
    if ([...typed].length === 1) {
      push(keyOf(typed), 0);
    } else {
      typeAllAtOnce(typed);
    }
  }

  document.addEventListener('paste', (event) => {
    event.preventDefault();
    typeAllAtOnce(event.clipboardData.getData('text/plain'));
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
