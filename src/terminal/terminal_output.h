// The screen side of the terminal: how each PC colour pair and code page 437 character comes out
// through curses on this terminal (worked out once), painting the cells that changed since the
// last frame, the too-small-window notice, and the last frame left behind on the normal screen.
#pragma once

#include <array>
#include <optional>

#include "console/screen.h"
#include "terminal/screen_text.h"
#include "terminal/terminal.h"

// clang-format off
#include <curses.h>
// clang-format on

namespace compat {

class TerminalOutput {
 public:
  // Sets up colour and works out every look, once curses has started on the terminal.
  void SetUp(bool utf8, Palette palette);
  [[nodiscard]] ColorKind Colors() const { return colors_; }

  // Draws `shown` (or, when the window is too small, the notice instead) and shows the cursor at
  // the screen's cursor only when `cursorVisible`.
  void Draw(const Screen& shown, bool cursorVisible, bool tooSmall);
  // The window no longer holds the last frame (a resize, a return from a stop): draw it whole.
  void ForgetPainted() { painted_.reset(); }

  // Once curses has let go of the terminal: leaves `finalScreen` visible on the normal screen.
  void LeaveFinalScreen(const Screen& finalScreen, bool alternateScreen) const;

 private:
  static constexpr int GlyphCount = 256;

  struct ColorOnTerminal {
    attr_t attributes = A_NORMAL;
    int pair = 0;
    bool blank = false;  // the text cannot be seen: a blank goes out in its place
  };
  struct GlyphOnTerminal {
    wchar_t character = L' ';
    attr_t attributes = A_NORMAL;
  };

  [[nodiscard]] static ColorKind ChooseColors(Palette palette);
  [[nodiscard]] int PairOf(int lookIndex, const CellLook& look) const;
  void SetUpPairs();
  [[nodiscard]] int SentColor(int color) const;
  void WorkOutLooks();
  void PaintCells(const Screen& shown);
  void PaintRun(const Screen& shown, int line, int start, int length);
  void PaintNotice();
  [[nodiscard]] cchar_t CursesCellOf(const Cell& cell) const;

  ColorKind colors_ = ColorKind::Monochrome;
  bool utf8_ = false;
  bool canHideCursor_ = false;
  int homeLook_ = -1;              // the look drawn with pair 0, if any
  std::optional<Screen> painted_;  // what the curses window holds, when it holds a whole frame
  // Worked out once: a frame hands curses a few hundred cells.
  std::array<ColorOnTerminal, LookCount> colorLooks_{};
  std::array<GlyphOnTerminal, GlyphCount> glyphLooks_{};
};

}  // namespace compat
