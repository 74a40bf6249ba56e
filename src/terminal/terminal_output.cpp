#include "terminal/terminal_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "console/cp437.h"
#include "terminal/glyph_stand_ins.h"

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

int ColorIndexOf(const Cell& cell) { return cell.foreground * 8 + cell.background; }

// Cells are three bytes with no padding, so a row compares as memory at once.
static_assert(std::has_unique_object_representations_v<Cell>);
bool SameCells(const Cell* first, const Cell* second, int count) {
  return std::memcmp(first, second, static_cast<std::size_t>(count) * sizeof(Cell)) == 0;
}

}  // namespace

void TerminalOutput::SetUp(bool utf8) {
  utf8_ = utf8;
  SetUpColors();
  WorkOutLooks();
}

void TerminalOutput::SetUpColors() {
  colors_ = ColorKind::Monochrome;
  if (!has_colors() || start_color() != OK) {
    return;
  }
  // No use_default_colors(): "black" must stay black on a terminal with a light theme.
  if (COLORS >= 16 && COLOR_PAIRS >= 129) {
    colors_ = ColorKind::Sixteen;
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 16; ++foreground) {
        init_pair(static_cast<short>(1 + background * 16 + foreground), static_cast<short>(foreground),
                  static_cast<short>(background));
      }
    }
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    colors_ = ColorKind::Eight;
    // Pairs 1..63: pair 0 is not ours to set, so white on white has none (LookOf avoids it).
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 8; ++foreground) {
        const int pair = 1 + background * 8 + foreground;
        if (pair < 64) {
          init_pair(static_cast<short>(pair), static_cast<short>(foreground), static_cast<short>(background));
        }
      }
    }
  }
}

void TerminalOutput::WorkOutLooks() {
  for (int index = 0; index < ColorCount; ++index) {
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
    color.pair = 0;
    if (colors_ == ColorKind::Sixteen) {
      color.pair = static_cast<short>(1 + look.background * 16 + look.foreground);
    } else if (colors_ == ColorKind::Eight) {
      color.pair = static_cast<short>(1 + look.background * 8 + look.foreground);
    }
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
  const ColorOnTerminal& color = colorLooks_.at(ColorIndexOf(cell));
  std::array<wchar_t, 2> text = {L' ', L'\0'};
  attr_t attributes = color.attributes;
  if (!color.blank) {
    const GlyphOnTerminal& glyph = glyphLooks_.at(cell.character);
    text[0] = glyph.character;
    attributes |= glyph.attributes;
  }
  cchar_t result{};
  setcchar(&result, text.data(), attributes, color.pair, nullptr);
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
  if (alternateScreen) {
    WriteAll(FinalScreenText(finalScreen, colors_, utf8_));
  } else {
    // The frame stayed on the one screen this terminal has: only put the cursor back on it.
    const int column = std::clamp(finalScreen.cursorColumn, 1, ScreenColumns);
    WriteAll("\x1b[0m\x1b[" + std::to_string(finalScreen.cursorRow) + ";" + std::to_string(column) + "H");
  }
}

}  // namespace compat
