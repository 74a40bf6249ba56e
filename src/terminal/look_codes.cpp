#include "terminal/look_codes.h"

namespace compat {

// A blank needs only its background (and no reverse or blink it lacks): whatever foreground is in
// force will do. Turning an attribute off takes them all off.
void SetLook(const TerminalCodes& codes, std::string& out, Pen& pen, int look, bool blank) {
  const CellLook& wanted = codes.looks.at(look);
  const bool lenient = blank && !wanted.reverse;
  if (pen.look.has_value()) {
    const CellLook& now = *pen.look;
    const bool same = lenient
                          ? now.background == wanted.background && !now.reverse && now.blink == wanted.blink
                          : now.foreground == wanted.foreground && now.background == wanted.background &&
                                now.bold == wanted.bold && now.blink == wanted.blink && now.reverse == wanted.reverse;
    if (same) {
      return;
    }
  }
  const bool reset = !pen.look.has_value() || (pen.look->reverse && !wanted.reverse) ||
                     (pen.look->blink && !wanted.blink) || (!lenient && pen.look->bold && !wanted.bold);
  CellLook now = reset ? CellLook{.foreground = -1, .background = -1} : *pen.look;
  if (reset) {
    out += codes.normal;
    // Some terminals leave the line-drawing set with the attributes, some do not.
    if (pen.lineDrawing != Known::No) {
      pen.lineDrawing = Known::Unknown;
    }
  }
  if (wanted.bold && !now.bold && !lenient) {
    out += codes.bold;
    now.bold = true;
  }
  if (wanted.blink && !now.blink) {
    out += codes.blink;
    now.blink = true;
  }
  if (wanted.reverse && !now.reverse) {
    out += codes.reverse;
    now.reverse = true;
  }
  if (now.foreground != wanted.foreground && !lenient) {
    out += codes.setForeground.For(wanted.foreground);
    now.foreground = wanted.foreground;
  }
  if (now.background != wanted.background) {
    out += codes.setBackground.For(wanted.background);
    now.background = wanted.background;
  }
  pen.look = now;
}

}  // namespace compat
