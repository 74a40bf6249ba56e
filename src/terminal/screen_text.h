// The screen as text in the terminal's own codes, for leaving the last frame on a terminal's
// normal screen. Pure.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "console/pc_colors.h"
#include "console/screen.h"
#include "terminal/charset_glyphs.h"
#include "terminal/color_mapping.h"

namespace compat {

// The terminal's own strings that the last frame is written with.
struct FinalScreenCodes {
  std::array<std::string, LookCount> looks;      // by LookIndexOf: from any look to this one
  std::array<std::string, CodeCount> glyphs;     // by code page 437 code
  std::string normal;                            // back to the terminal's normal look
  std::string start;                             // where the rows begin: "" where the cursor is
  std::array<std::string, ScreenRows> up;        // up[n] moves the cursor n rows up
  std::array<std::string, ScreenColumns> right;  // right[n] moves it n columns right
  // The cursor wraps as soon as a row's last column is written, scrolling on the last row.
  bool wrapsAtOnce = false;
};

// What a terminal has for writing the last frame, as its own strings with the numbers filled in.
struct TerminalStrings {
  std::string normal;  // every attribute and colour off
  std::string bold;
  std::string blink;
  std::string reverse;
  std::function<std::string(int)> foreground;  // for a colour as CellLook gives it
  std::function<std::string(int)> background;
  std::function<std::string(int)> up;     // for a count of rows from 1
  std::function<std::string(int)> right;  // for a count of columns from 1
  std::string start;
  bool wrapsAtOnce = false;
};

// The codes for a terminal of `kind`, with the glyphs of `glyphs` as their bytes there and the
// rest as ASCII stand-ins.
FinalScreenCodes FinalScreenCodesFor(ColorKind kind, const GlyphBytes& glyphs, const TerminalStrings& strings);

// The 25 rows in their looks, back to the normal look at each row's end, and the cursor moved back
// up to the screen's cursor row and column. With `start` empty, written where the terminal's
// cursor is, it leaves the screen visible without a line end after row 25.
std::string FinalScreenText(const Screen& screen, const FinalScreenCodes& codes);

}  // namespace compat
