// How the PC colours of a cell come out on each kind of real terminal, and the screen as plain
// text with colour codes for leaving the last frame on a terminal's normal screen. Pure.
#pragma once

#include <string>

#include "console/screen.h"

namespace compat {

// What a terminal can do with colour.
enum class ColorKind {
  Sixteen,     // 16 foregrounds: the PC colours exactly
  Eight,       // 8 colours: bright foregrounds through bold
  Monochrome,  // no colour: reverse for a light background, bold for bright
};

// A cell's look in terminal terms. Colours are ANSI numbers (red 1, blue 4; bright 8..15), the PC
// numbers with bits 0 and 2 swapped.
struct CellLook {
  int foreground = 7;  // 0..15 for Sixteen, 0..7 otherwise
  int background = 0;  // 0..7
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool blank = false;  // the character cannot be seen (its colour is the background's): draw a blank
  bool operator==(const CellLook&) const = default;
};

CellLook LookOf(const Cell& cell, ColorKind kind);

// The 25 rows in their colours: SGR codes and glyphs (UTF-8, or ASCII stand-ins), colours reset
// at each row's end, and the cursor moved back up to the screen's cursor row and column. Written
// where the terminal's cursor is, it leaves the screen visible without a line end after row 25.
std::string FinalScreenText(const Screen& screen, ColorKind kind, bool utf8);

}  // namespace compat
