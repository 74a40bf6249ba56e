// How each PC colour pair and code page 437 character comes out through curses on this terminal:
// which kind of colour it gets (PC values, the 256-colour table, its 16 or 8 colours, or none),
// the colour pairs set up for it, and each cell's curses form, all worked out once at start.
#pragma once

#include <array>

#include "console/pc_colors.h"
#include "console/screen.h"
#include "terminal/charset_glyphs.h"
#include "terminal/screen_text.h"

// clang-format off
#include <curses.h>
// clang-format on

namespace compat {

class TerminalLooks {
 public:
  // Once curses has started on the terminal: chooses the colours and sets up their pairs, with
  // `mainLook` the cheapest to show. `glyphs` are those the locale's character set has.
  void SetUp(const GlyphBytes& glyphs, Palette palette, Look mainLook);
  [[nodiscard]] ColorKind Colors() const { return colors_; }

  // A cell as curses draws it.
  [[nodiscard]] cchar_t CellOf(const Cell& cell) const;
  // The colour number that goes out for `color` in terminal terms (see CellLookOf).
  [[nodiscard]] int SentColor(int color) const;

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
  void SetUpPairs(Look mainLook);
  void WorkOutLooks();
  void WorkOutGlyphs(const GlyphBytes& glyphs);

  ColorKind colors_ = ColorKind::Monochrome;
  int homeLook_ = -1;  // the look drawn with pair 0, if any
  // Worked out once: a frame hands curses a few hundred cells.
  std::array<ColorOnTerminal, LookCount> colorLooks_{};
  std::array<GlyphOnTerminal, GlyphCount> glyphLooks_{};
};

}  // namespace compat
