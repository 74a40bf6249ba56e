#include "terminal/terminal_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "console/cp437.h"
#include "terminal/glyph_stand_ins.h"
#include "terminal/terminal_capabilities.h"

// clang-format off
// Last: term.h defines macros with short lower-case names.
#include <curses.h>
#include <term.h>
// clang-format on

namespace compat {

namespace {

constexpr std::array<std::string_view, 2> SmallWindowNotice = {
    "This window is too small for compat.",
    "Please make it at least 80 columns by 25 rows.",
};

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

void WriteAll(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Cells are three bytes with no padding, so a row compares as memory at once.
static_assert(std::has_unique_object_representations_v<Cell>);
bool SameCells(const Cell* first, const Cell* second, int count) {
  return std::memcmp(first, second, static_cast<std::size_t>(count) * sizeof(Cell)) == 0;
}

// Terminfo's delays ($<2>, $<5*/>) tell curses how long to pause; written as they stand they
// would show as text.
std::string WithoutDelays(std::string text) {
  std::size_t at = text.find("$<");
  while (at != std::string::npos) {
    const std::size_t end = text.find('>', at);
    if (end != std::string::npos && text.find_first_not_of("0123456789.*/", at + 2) == end) {
      text.erase(at, end - at + 1);
      at = text.find("$<", at);
    } else {
      at = text.find("$<", at + 2);
    }
  }
  return text;
}

// A string capability as the program writes it itself, or "" when the terminal has none.
std::string TerminfoToWrite(const char* name) { return WithoutDelays(TerminfoString(name)); }

// The same with its numbers filled in.
std::string TerminfoWithNumbers(const char* name, int first, int second = 0) {
  const std::string format = TerminfoString(name);
  if (format.empty()) {
    return "";
  }
  const char* text = tiparm(format.c_str(), first, second);
  return text == nullptr ? "" : WithoutDelays(text);
}

// A move by `count` with the terminal's move by a number, or else its move by one, repeated.
std::string MoveBy(const char* byNumber, const char* byOne, int count) {
  if (std::string moves = TerminfoWithNumbers(byNumber, count); !moves.empty()) {
    return moves;
  }
  std::string moves;
  const std::string one = TerminfoToWrite(byOne);
  for (int step = 0; step < count; ++step) {
    moves += one;
  }
  return moves;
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

void TerminalOutput::SetUp(bool utf8, Palette palette) {
  utf8_ = utf8;
  canHideCursor_ = !TerminfoString("civis").empty();
  colors_ = ChooseColors(palette);
  SetUpPairs();
  WorkOutLooks();
}

ColorKind TerminalOutput::ChooseColors(Palette palette) {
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

int TerminalOutput::PairOf(int lookIndex, const CellLook& look) const {
  if (lookIndex == homeLook_) {
    return 0;
  }
  switch (colors_) {
    case ColorKind::Direct:
    case ColorKind::Table256:
    case ColorKind::Sixteen:
      // One pair for each PC foreground 0..15 on each background 0..7.
      return 1 + (lookIndex % 8) * 16 + (lookIndex / 8) % 16;
    case ColorKind::Eight:
      return 1 + look.background * 8 + look.foreground;
    case ColorKind::Monochrome:
      break;
  }
  return 0;
}

void TerminalOutput::SetUpPairs() {
  homeLook_ = -1;
  if (colors_ == ColorKind::Monochrome) {
    return;
  }
  // Curses ends every frame in pair 0 with no attributes, and the next frame sets its own colours
  // again: with the interview's bright yellow on blue as pair 0, frames that end in it (every
  // question change) need no colour codes at either end. Eight colours draw it bold, and bold
  // is not in pair 0.
  const int home = LookIndexOf(Cell{' ', pc::Yellow, pc::Blue});
  const CellLook homeLook = LookOf(Cell{' ', pc::Yellow, pc::Blue}, colors_);
  if (!homeLook.bold && assume_default_colors(SentColor(homeLook.foreground), SentColor(homeLook.background)) == OK) {
    homeLook_ = home;
  }
  // Blinking looks and, on 8 colours, bright ones share their pair. Each pair is set once, in
  // the order of their numbers: set in another order, curses loses memory.
  struct PairColors {
    int foreground = -1;
    int background = -1;
  };
  std::array<PairColors, 1 + 8 * 16> pairs{};
  for (int index = 0; index < LookCount; ++index) {
    const CellLook look =
        LookOf(Cell{' ', static_cast<std::uint8_t>(index / 8), static_cast<std::uint8_t>(index % 8)}, colors_);
    // Pair 0 is not ours to set, so on 8 colours white on white has none (LookOf avoids it).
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
int TerminalOutput::SentColor(int color) const {
  if (colors_ != ColorKind::Direct || SentAsRgb(color)) {
    return color;
  }
  return color | 0x000100;
}

void TerminalOutput::WorkOutLooks() {
  for (int index = 0; index < LookCount; ++index) {
    const CellLook look =
        LookOf(Cell{' ', static_cast<std::uint8_t>(index / 8), static_cast<std::uint8_t>(index % 8)}, colors_);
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
  for (int code = 0; code < GlyphCount; ++code) {
    const auto character = static_cast<std::uint8_t>(code);
    GlyphOnTerminal& glyph = glyphLooks_.at(code);
    glyph.attributes = A_NORMAL;
    if (utf8_) {
      glyph.character = static_cast<wchar_t>(GlyphOf(character));
    } else if (const chtype line = LineDrawingOf(LineGlyphOf(character)); line != 0) {
      glyph.character = static_cast<wchar_t>(line & A_CHARTEXT);
      glyph.attributes = line & A_ALTCHARSET;
    } else {
      glyph.character = static_cast<wchar_t>(AsciiStandIn(character));
    }
  }
}

cchar_t TerminalOutput::CursesCellOf(const Cell& cell) const {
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

void TerminalOutput::PaintRun(const Screen& shown, int line, int start, int length) {
  std::array<cchar_t, ScreenColumns> run;  // only its first `length` cells are used
  const auto& cells = shown.cells.at(line);
  for (int index = 0; index < length; ++index) {
    run.at(index) = CursesCellOf(cells.at(start + index));
  }
  mvadd_wchnstr(line, start, run.data(), length);
}

// Only the runs of cells that differ from the frame already in the window go to curses again.
void TerminalOutput::PaintCells(const Screen& shown) {
  const bool whole = !painted_.has_value();
  for (int line = 0; line < ScreenRows; ++line) {
    if (whole) {
      PaintRun(shown, line, 0, ScreenColumns);
      continue;
    }
    const auto& now = shown.cells.at(line);
    const auto& before = painted_->cells.at(line);
    if (SameCells(before.data(), now.data(), ScreenColumns)) {
      continue;
    }
    for (int column = 0; column < ScreenColumns;) {
      if (before.at(column) == now.at(column)) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < ScreenColumns && before.at(column) != now.at(column)) {
        ++column;
      }
      PaintRun(shown, line, start, column - start);
    }
  }
  painted_ = shown;
  if (!whole) {
    return;
  }
  // Whatever the window has beyond 80x25 stays black.
  const cchar_t black = CursesCellOf(Cell{});
  for (int line = 0; line < LINES; ++line) {
    if (line >= ScreenRows) {
      mvhline_set(line, 0, &black, COLS);
    } else if (COLS > ScreenColumns) {
      mvhline_set(line, ScreenColumns, &black, COLS - ScreenColumns);
    }
  }
}

void TerminalOutput::PaintNotice() {
  painted_.reset();
  const cchar_t black = CursesCellOf(Cell{});
  for (int line = 0; line < LINES; ++line) {
    mvhline_set(line, 0, &black, COLS);
  }
  std::array<cchar_t, ScreenColumns> row{};
  for (std::size_t line = 0; line < SmallWindowNotice.size() && static_cast<int>(line) < LINES; ++line) {
    const std::string_view text = SmallWindowNotice.at(line);
    const int length = std::min({static_cast<int>(text.size()), COLS, ScreenColumns});
    for (int column = 0; column < length; ++column) {
      row.at(column) = CursesCellOf(Cell{static_cast<std::uint8_t>(text.at(column)), 7, 0});
    }
    mvadd_wchnstr(static_cast<int>(line), 0, row.data(), length);
  }
}

void TerminalOutput::Draw(const Screen& shown, bool cursorVisible, bool tooSmall) {
  const bool showCursor = cursorVisible && !tooSmall;
  if (!showCursor) {
    curs_set(0);
  }
  // A hidden cursor can stay where the last change left it: no move at the end of the frame.
  const bool leaveCursor = !showCursor && canHideCursor_;
  leaveok(stdscr, leaveCursor);
  if (tooSmall) {
    PaintNotice();
    move(0, 0);
  } else {
    PaintCells(shown);
    move(shown.cursorRow - 1, std::min(shown.cursorColumn, ScreenColumns) - 1);
  }
  refresh();
  if (showCursor) {
    curs_set(1);
  }
}

void TerminalOutput::LeaveFinalScreen(const Screen& finalScreen, bool alternateScreen) const {
  TerminalStrings strings;
  strings.normal = TerminfoToWrite("sgr0");
  strings.bold = TerminfoToWrite("bold");
  strings.blink = TerminfoToWrite("blink");
  strings.reverse = TerminfoToWrite("rev");
  strings.foreground = [this](int color) { return TerminfoWithNumbers("setaf", SentColor(color)); };
  strings.background = [this](int color) { return TerminfoWithNumbers("setab", SentColor(color)); };
  strings.up = [](int count) { return MoveBy("cuu", "cuu1", count); };
  strings.right = [](int count) { return MoveBy("cuf", "cuf1", count); };
  // On a terminal with one screen the frame is still there: the rows go over it from the top.
  if (!alternateScreen) {
    strings.start = TerminfoWithNumbers("cup", 0, 0);
  }
  strings.wrapsAtOnce = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  WriteAll(FinalScreenText(finalScreen, FinalScreenCodesFor(colors_, utf8_, strings)));
}

}  // namespace compat
