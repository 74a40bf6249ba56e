  // The page's script: the PC colours, and the user's settings of more contrast and forced colours.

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
    document.getElementById('palette').textContent = rules + printRules();
    clearPairs();
  }

  // On white paper each colour keeps its hue, darkened where it is lighter than 4.5:1 allows, over
  // the clearer colours too, which are for the screen's backgrounds.
  function printRules() {
    const paper = [255, 255, 255];
    let rules = '';
    for (let i = 0; i < 16; ++i) {
      const colour = colourOf(i);
      rules += `.f${i}{color:${css(contrast(colour, paper) >= 4.5 ? colour : clearForeground(colour, paper))}!important}`;
    }
    return `@media print{${rules}}`;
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
