// What a terminal without Unicode draws in place of the code page 437 glyphs: line-drawing
// characters where the terminal has them, ASCII look-alikes everywhere else. Pure.
#pragma once

#include <cstdint>

namespace compat {

// The letter by which terminfo's acsc names the line-drawing character that can stand for the
// glyph (doubled lines become single), or '\0' where there is none. Box drawing and a few symbols
// have one; AsciiStandIn serves everything else and wherever line drawing is not available.
char LineDrawingLetter(std::uint8_t code);
// A printable ASCII character for every code; a blank only for 0, 32 and 255 (no-break space).
char AsciiStandIn(std::uint8_t code);

}  // namespace compat
