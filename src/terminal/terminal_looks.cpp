#include "terminal/terminal_looks.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/pc_colors.h"
#include "terminal/glyph_stand_ins.h"
#include "terminal/terminal_capabilities.h"

// clang-format off
// Last: term.h defines macros with short lower-case names.
#include <curses.h>
#include <term.h>
// clang-format on

namespace compat {

namespace {

chtype LineDrawingOf(LineGlyph glyph) {
  switch (glyph) {
    case LineGlyph::HorizontalLine:
      return ACS_HLINE;
    case LineGlyph::VerticalLine:
      return ACS_VLINE;
    case LineGlyph::UpperLeftCorner:
      return ACS_ULCORNER;
    case LineGlyph::UpperRightCorner:
      return ACS_URCORNER;
    case LineGlyph::LowerLeftCorner:
      return ACS_LLCORNER;
    case LineGlyph::LowerRightCorner:
      return ACS_LRCORNER;
    case LineGlyph::LeftTee:
      return ACS_LTEE;
    case LineGlyph::RightTee:
      return ACS_RTEE;
    case LineGlyph::TopTee:
      return ACS_TTEE;
    case LineGlyph::BottomTee:
      return ACS_BTEE;
    case LineGlyph::Cross:
      return ACS_PLUS;
    case LineGlyph::Block:
      return ACS_BLOCK;
    case LineGlyph::Shade:
      return ACS_CKBOARD;
    case LineGlyph::Degree:
      return ACS_DEGREE;
    case LineGlyph::PlusMinus:
      return ACS_PLMINUS;
    case LineGlyph::LessEqual:
      return ACS_LEQUAL;
    case LineGlyph::GreaterEqual:
      return ACS_GEQUAL;
    case LineGlyph::Pi:
      return ACS_PI;
    case LineGlyph::Sterling:
      return ACS_STERLING;
    case LineGlyph::Bullet:
      return ACS_BULLET;
    case LineGlyph::Diamond:
      return ACS_DIAMOND;
    case LineGlyph::UpArrow:
      return ACS_UARROW;
    case LineGlyph::DownArrow:
      return ACS_DARROW;
    case LineGlyph::RightArrow:
      return ACS_RARROW;
    case LineGlyph::LeftArrow:
      return ACS_LARROW;
    case LineGlyph::None:
      break;
  }
  return 0;
}

// Whether the terminal's foreground string sends `color` as red, green and blue, not as a number
// of its palette.
bool SentAsRgb(int color) {
  const std::string components = std::to_string(color >> 16) + "?" + std::to_string((color >> 8) & 0xFF) + "?" +
                                 std::to_string(color & 0xFF) + "m";
  const std::string sent = TerminfoWithNumbers("setaf", color);
  if (sent.size() < components.size()) {
    return false;
  }
  const std::string_view end = std::string_view(sent).substr(sent.size() - components.size());
  for (std::size_t index = 0; index < end.size(); ++index) {
    const char expected = components.at(index);
    const bool separator = end.at(index) == ';' || end.at(index) == ':';
    if (expected == '?' ? !separator : end.at(index) != expected) {
      return false;
    }
  }
  // Not the tail of a longer number: a separator comes before the red component.
  const std::size_t before = sent.size() - components.size();
  return before > 0 && (sent.at(before - 1) == ';' || sent.at(before - 1) == ':');
}

}  // namespace

void TerminalLooks::SetUp(const GlyphBytes& glyphs, Palette palette, Look mainLook) {
  colors_ = ChooseColors(palette);
  SetUpPairs(mainLook);
  WorkOutLooks();
  WorkOutGlyphs(glyphs);
}

ColorKind TerminalLooks::ChooseColors(Palette palette) {
  // NO_COLOR set and not empty: the user wants no colour from any program.
  const char* noColor = std::getenv("NO_COLOR");
  if ((noColor != nullptr && *noColor != '\0') || !has_colors() || start_color() != OK) {
    return ColorKind::Monochrome;
  }
  // No use_default_colors(): "black" must stay black on a terminal with a light theme.
  const bool direct = tigetflag("RGB") > 0 || tigetnum("RGB") > 0 || !TerminfoString("RGB").empty();
  if (COLOR_PAIRS >= 129 && palette == Palette::Pc && (direct || COLORS >= 256)) {
    return direct ? ColorKind::Direct : ColorKind::Table256;
  }
  // A direct-colour terminal has only 8 colours of its own: 8 to 15 would be taken as values.
  if (COLORS >= 16 && COLOR_PAIRS >= 129 && !direct) {
    return ColorKind::Sixteen;
  }
  if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    return ColorKind::Eight;
  }
  return ColorKind::Monochrome;
}

int TerminalLooks::PairOf(int lookIndex, const CellLook& look) const {
  if (lookIndex == homeLook_) {
    return 0;
  }
  switch (colors_) {
    case ColorKind::Direct:
    case ColorKind::Table256:
    case ColorKind::Sixteen:
      // One pair for each PC foreground 0..15 on each background 0..7.
      return 1 + CellOfLook(lookIndex).background * 16 + CellOfLook(lookIndex).TextColor();
    case ColorKind::Eight:
      return 1 + look.background * 8 + look.foreground;
    case ColorKind::Monochrome:
      break;
  }
  return 0;
}

void TerminalLooks::SetUpPairs(Look mainLook) {
  homeLook_ = -1;
  if (colors_ == ColorKind::Monochrome) {
    return;
  }
  // Curses ends every frame in pair 0 with no attributes, and the next frame sets its own colours
  // again: with the program's main look as pair 0, frames that end in it need no colour codes at
  // either end. Eight colours draw a bright colour bold, and bold is not in pair 0.
  const Cell main{' ', static_cast<std::uint8_t>(mainLook.foreground), static_cast<std::uint8_t>(mainLook.background)};
  const CellLook look = CellLookOf(main, colors_);
  if (!look.bold && assume_default_colors(SentColor(look.foreground), SentColor(look.background)) == OK) {
    homeLook_ = LookIndexOf(main);
  }
  // Blinking looks and, on 8 colours, bright ones share their pair. Each pair is set once, in
  // the order of their numbers: set in another order, curses loses memory.
  struct PairColors {
    int foreground = -1;
    int background = -1;
  };
  std::array<PairColors, 1 + 8 * 16> pairs{};
  for (int index = 0; index < LookCount; ++index) {
    const CellLook look = CellLookOf(CellOfLook(index), colors_);
    // Pair 0 is not ours to set, so on 8 colours white on white has none (CellLookOf avoids it).
    if (const int pair = PairOf(index, look); pair > 0 && pair < COLOR_PAIRS) {
      pairs.at(pair) = {SentColor(look.foreground), SentColor(look.background)};
    }
  }
  for (std::size_t pair = 1; pair < pairs.size(); ++pair) {
    if (pairs.at(pair).foreground >= 0) {
      init_extended_pair(static_cast<int>(pair), pairs.at(pair).foreground, pairs.at(pair).background);
    }
  }
}

// A direct-colour terminal takes its smallest values as numbers of its own palette (below 8, 16
// or 256, by the entry): a PC colour there goes out with its green one step up, which no eye
// tells from the colour itself. Every other colour goes out as it is.
int TerminalLooks::SentColor(int color) const {
  if (colors_ != ColorKind::Direct || SentAsRgb(color)) {
    return color;
  }
  return color | 0x000100;
}

void TerminalLooks::WorkOutLooks() {
  for (int index = 0; index < LookCount; ++index) {
    const CellLook look = CellLookOf(CellOfLook(index), colors_);
    ColorOnTerminal& color = colorLooks_.at(index);
    color.attributes = A_NORMAL;
    if (look.bold) {
      color.attributes |= A_BOLD;
    }
    if (look.blink) {
      color.attributes |= A_BLINK;
    }
    if (look.reverse) {
      color.attributes |= A_REVERSE;
    }
    color.pair = PairOf(index, look);
    color.blank = look.blank;
  }
}

// Curses sends each character in the locale's character set: a glyph the set has goes out as
// itself, the others as line drawing or their ASCII stand-in.
void TerminalLooks::WorkOutGlyphs(const GlyphBytes& glyphs) {
  for (int code = 0; code < GlyphCount; ++code) {
    const auto character = static_cast<std::uint8_t>(code);
    GlyphOnTerminal& glyph = glyphLooks_.at(code);
    glyph.attributes = A_NORMAL;
    if (!glyphs.at(code).empty()) {
      glyph.character = static_cast<wchar_t>(GlyphOf(character));
    } else if (const chtype line = LineDrawingOf(LineGlyphOf(character)); line != 0) {
      glyph.character = static_cast<wchar_t>(line & A_CHARTEXT);
      glyph.attributes = line & A_ALTCHARSET;
    } else {
      glyph.character = static_cast<wchar_t>(AsciiStandIn(character));
    }
  }
}

cchar_t TerminalLooks::CellOf(const Cell& cell) const {
  const ColorOnTerminal& color = colorLooks_.at(LookIndexOf(cell));
  std::array<wchar_t, 2> text = {L' ', L'\0'};
  attr_t attributes = color.attributes;
  if (!color.blank) {
    const GlyphOnTerminal& glyph = glyphLooks_.at(cell.character);
    text[0] = glyph.character;
    attributes |= glyph.attributes;
  }
  cchar_t result{};
  int pair = color.pair;
  // The pair goes in through the last argument, which holds pairs above 32767 too.
  setcchar(&result, text.data(), attributes, 0, &pair);
  return result;
}

}  // namespace compat
