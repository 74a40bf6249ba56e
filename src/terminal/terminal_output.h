// The screen side of the terminal: painting the cells that changed since the last frame in their
// looks on this terminal (see TerminalLooks), the too-small-window notice, and the last frame
// left behind on the normal screen.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/pc_colors.h"
#include "console/screen.h"
#include "terminal/charset_glyphs.h"
#include "terminal/output_filter.h"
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
  // Before curses lets go of the terminal (endwin): the attribute changes held back go out, and
  // what the terminal has in force is not known any more.
  void LetGo();

  // Once curses has let go of the terminal: leaves `finalScreen` visible on the normal screen.
  void LeaveFinalScreen(const Screen& finalScreen, bool alternateScreen) const;

 private:
  void PaintCells(const Screen& shown);
  void PaintRun(const Screen& shown, int line, int start, int length);
  void PaintNotice();
  void ClearTo(const Cell& blank);
  void Refresh(const std::function<void()>& paint);

  TerminalLooks looks_;
  GlyphBytes glyphs_;  // those the terminal's character set has
  bool canHideCursor_ = false;
  bool canClear_ = false;
  bool drawnBefore_ = false;       // curses has drawn on the terminal
  std::optional<Screen> painted_;  // what the curses window holds, when it holds a whole frame
  Cell paintedBlank_;              // the blank most of the last large frame's blanks are
  // Curses writes a frame here, and the filter's form of it goes to the terminal; without a
  // file, curses writes to the terminal itself.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameFile_{nullptr, std::fclose};
  int terminal_ = -1;     // the terminal, while standard output goes to the frame file
  off_t frameStart_ = 0;  // where in the frame file the next frame starts
  std::optional<OutputFilter> filter_;
};

}  // namespace compat
