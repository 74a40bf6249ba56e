// Which code page 437 glyphs a character set has, and their bytes in it; the rest go out as line
// drawing where the terminal has it, else as ASCII look-alikes. Pure but for iconv.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/cp437.h"

namespace compat {

// By code page 437 code: the glyph's bytes in the character set, "" where the set lacks it.
using GlyphBytes = std::array<std::string, CodeCount>;

// For `charset` as iconv names it ("UTF-8", "ISO-8859-1"); one iconv does not know has no glyph.
// A glyph that would be a control byte there (the control codes' glyphs in a PC character set)
// counts as lacking: written, it would drive the terminal instead of showing.
GlyphBytes GlyphBytesIn(const std::string& charset);

// The glyph's bytes in the set of `glyphs`, or its ASCII stand-in where the set lacks it.
std::string BytesOrStandIn(const GlyphBytes& glyphs, std::uint8_t code);

// The letter by which terminfo's acsc names the line-drawing character that can stand for the
// glyph (doubled lines become single), or '\0' where there is none.
char LineDrawingLetter(std::uint8_t code);
// A printable ASCII character for every code; a blank only for 0, 32 and 255 (no-break space).
char AsciiStandIn(std::uint8_t code);

}  // namespace compat
