// The screen side of the terminal: painting the cells that changed since the last frame in their
// looks on this terminal (see TerminalLooks), the too-small-window notice, and the last frame
// left behind on the normal screen.
#pragma once

#include <optional>
#include <string>

#include "console/pc_colors.h"
#include "console/screen.h"
#include "terminal/charset_glyphs.h"
#include "terminal/screen_text.h"
#include "terminal/terminal_looks.h"

namespace compat {

class TerminalOutput {
 public:
  // Sets up colour and works out every look, once curses has started on the terminal whose
  // characters are those of `charset` (the locale's, as iconv names it).
  void SetUp(const std::string& charset, Palette palette, Look mainLook);
  [[nodiscard]] ColorKind Colors() const { return looks_.Colors(); }

  // Draws `shown` (or, when the window is too small, the notice instead) and shows the cursor at
  // the screen's cursor only when `cursorVisible`.
  void Draw(const Screen& shown, bool cursorVisible, bool tooSmall);
  // The window no longer holds the last frame (a resize, a return from a stop): draw it whole.
  void ForgetPainted() { painted_.reset(); }

  // Once curses has let go of the terminal: leaves `finalScreen` visible on the normal screen.
  void LeaveFinalScreen(const Screen& finalScreen, bool alternateScreen) const;

 private:
  void PaintCells(const Screen& shown);
  void PaintRun(const Screen& shown, int line, int start, int length);
  void PaintNotice();

  TerminalLooks looks_;
  GlyphBytes glyphs_;  // those the terminal's character set has
  bool canHideCursor_ = false;
  std::optional<Screen> painted_;  // what the curses window holds, when it holds a whole frame
};

}  // namespace compat
