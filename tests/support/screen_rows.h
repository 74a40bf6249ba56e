// Rows of the 80x25 screen as text, for comparing a whole row in one assertion.
#pragma once

#include <string>

#include "console/screen.h"

namespace compat::testing {

// The characters of one row, columns 1 to 80, as code page 437 bytes.
inline std::string RowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= ScreenColumns; ++column) {
    text += static_cast<char>(screen.At(row, column).character);
  }
  return text;
}

// `text` from `column` on, padded with blanks to the end of the row.
inline std::string RowOf(int column, const std::string& text) {
  std::string row(static_cast<std::size_t>(column - 1), ' ');
  row += text;
  row.resize(ScreenColumns, ' ');
  return row;
}

// A row of 80 times `character`.
inline std::string RowFullOf(char character) { return std::string(ScreenColumns, character); }

}  // namespace compat::testing
