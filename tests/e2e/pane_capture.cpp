// Parsing what tmux prints of a pane, SGR codes and line drawing included, into cells.
#include "pane_capture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/utf8.h"

namespace compat::e2e {

namespace {

// Turns the text of a captured pane into rows of styled cells and finds text in them. ParseCapture
// walks the bytes once with a pen, a PaneCell holding the current look: SGR sequences go through
// SgrNumbers to ApplySgr, which changes the pen, and a printed character becomes a copy of the pen
// with its own glyph. The pen outlives line ends, so a colour set on one row still holds on the
// next. The lookups count rows and columns from 1 and return 0 when nothing is found.
std::vector<int> SgrNumbers(std::string_view parameters) {
  std::vector<int> numbers;
  int number = 0;
  bool any = false;
  for (const char c : parameters) {
    if (c >= '0' && c <= '9') {
      number = number * 10 + (c - '0');
      any = true;
    } else {
      // An empty parameter counts as 0, so "1;;7" gives 1, 0, 7, and the empty list of ESC[m gives
      // a single 0, the full reset.
      numbers.push_back(any ? number : 0);
      number = 0;
      any = false;
    }
  }
  numbers.push_back(any ? number : 0);
  return numbers;
}

void ApplySgr(PaneCell& pen, const std::vector<int>& codes) {
  for (std::size_t index = 0; index < codes.size(); ++index) {
    const int code = codes[index];
    if (code == 0) {
      pen = PaneCell{};
    } else if (code == 1) {
      pen.bold = true;
    } else if (code == 5) {
      pen.blink = true;
    } else if (code == 7) {
      pen.reverse = true;
    } else if (code == 22) {
      pen.bold = false;
    } else if (code == 25) {
      pen.blink = false;
    } else if (code == 27) {
      pen.reverse = false;
    } else if (code >= 30 && code <= 37) {
      pen.foreground = code - 30;
    } else if (code == 39) {
      pen.foreground = -1;
    } else if (code >= 40 && code <= 47) {
      pen.background = code - 40;
    } else if (code == 49) {
      pen.background = -1;
    } else if (code >= 90 && code <= 97) {
      pen.foreground = code - 90 + 8;
    } else if (code >= 100 && code <= 107) {
      pen.background = code - 100 + 8;
    } else if ((code == 38 || code == 48) && index + 2 < codes.size() && codes[index + 1] == 5) {
      (code == 38 ? pen.foreground : pen.background) = codes[index + 2];
      // Steps over the arguments so that they are not read as codes themselves: in 38;5;196 the 5
      // would otherwise turn on blinking.
      index += 2;
    } else if ((code == 38 || code == 48) && index + 4 < codes.size() && codes[index + 1] == 2) {
      (code == 38 ? pen.foreground : pen.background) =
          DirectColor(codes[index + 2] << 16 | codes[index + 3] << 8 | codes[index + 4]);
      // 38;2;255;128;0 gives 0x1FF8000, and the four numbers after the 38 are used up here.
      index += 4;
    }
  }
}

// The glyphs of the VT100 line-drawing set, from '`' to '~'.
constexpr std::array<std::string_view, 31> LineDrawingGlyphs = {
    "\u25c6", "\u2592", "\u2409", "\u240c", "\u240d", "\u240a", "\u00b0", "\u00b1", "\u2424", "\u240b", "\u2518",
    "\u2510", "\u250c", "\u2514", "\u253c", "\u23ba", "\u23bb", "\u2500", "\u23bc", "\u23bd", "\u251c", "\u2524",
    "\u2534", "\u252c", "\u2502", "\u2264", "\u2265", "\u03c0", "\u2260", "\u00a3", "\u00b7",
};

// 'q' is 17 places after '`' and gives U+2500, the horizontal line. Characters outside the table's
// range, such as digits, pass through unchanged.
std::string LineDrawingGlyph(char letter) {
  if (letter >= '`' && letter <= '~') {
    return std::string(LineDrawingGlyphs.at(static_cast<std::size_t>(letter - '`')));
  }
  return {letter};
}

}  // namespace

std::string PaneCapture::Text(int row) const {
  std::string text;
  for (const PaneCell& cell : rows.at(static_cast<std::size_t>(row - 1))) {
    text += cell.character;
  }
  return text;
}

const PaneCell& PaneCapture::At(int row, int column) const {
  return rows.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

int PaneCapture::FindRow(std::string_view prefix) const {
  for (int row = 1; row <= RowCount(); ++row) {
    if (Text(row).starts_with(prefix)) {
      return row;
    }
  }
  return 0;
}

// Compares one cell with one byte, so the result counts cells even where characters before it take
// several bytes, which an offset into Text() would not.
int PaneCapture::ColumnOf(int row, std::string_view text) const {
  const std::vector<PaneCell>& cells = rows.at(static_cast<std::size_t>(row - 1));
  for (std::size_t column = 0; column + text.size() <= cells.size(); ++column) {
    bool matches = true;
    for (std::size_t index = 0; index < text.size() && matches; ++index) {
      matches = cells.at(column + index).character == std::string_view(&text.at(index), 1);
    }
    if (matches) {
      return static_cast<int>(column) + 1;
    }
  }
  return 0;
}

int PaneCapture::RowContaining(std::string_view text) const {
  for (int row = 1; row <= RowCount(); ++row) {
    if (Text(row).find(text) != std::string::npos) {
      return row;
    }
  }
  return 0;
}

PaneCapture ParseCapture(std::string_view text, int width) {
  PaneCapture capture;
  PaneCell pen;
  std::vector<PaneCell> row;
  const auto endRow = [&] {
    // With width 80, a row of 5 cells gains 75 default blanks, whatever the pen's colours; a row
    // longer than the width keeps all its cells.
    row.resize(static_cast<std::size_t>(std::max(width, static_cast<int>(row.size()))));
    capture.rows.push_back(std::move(row));
    row.clear();
  };
  std::size_t index = 0;
  while (index < text.size()) {
    const auto byte = static_cast<unsigned char>(text[index]);
    if (byte == '\n') {
      endRow();
      ++index;
    } else if (byte == 0x0e || byte == 0x0f) {
      pen.lineDrawing = byte == 0x0e;
      ++index;
    } else if (byte == 0x1b && index + 1 < text.size() && text[index + 1] == '[') {
      std::size_t end = index + 2;
      while (end < text.size() && (text[end] < 0x40 || text[end] > 0x7e)) {
        ++end;
      }
      if (end < text.size() && text[end] == 'm') {
        ApplySgr(pen, SgrNumbers(text.substr(index + 2, end - index - 2)));
      }
      // Sequences other than SGR are dropped whole. One cut off by the end of the text puts index
      // past the end, which ends the loop.
      index = end + 1;
    } else {
      // A stray byte stands for itself.
      const std::size_t length = std::min(std::max<std::size_t>(Utf8SequenceLength(byte), 1), text.size() - index);
      PaneCell cell = pen;
      cell.character =
          pen.lineDrawing && length == 1 ? LineDrawingGlyph(text[index]) : std::string(text.substr(index, length));
      row.push_back(cell);
      index += length;
    }
  }
  // A last line without a newline still makes a row, while a final newline adds no empty one.
  if (!row.empty()) {
    endRow();
  }
  return capture;
}

}  // namespace compat::e2e
