// What tmux shows of a pane, cell by cell with colours, as the end-to-end tests read it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace compat::e2e {

// A colour given by value 0xRRGGBB, as PaneCell holds it: apart from every palette number.
constexpr int DirectColor(int rgb) { return 0x1000000 | rgb; }

// One cell of a pane. Colours are ANSI numbers 0..15 (256-colour indexes above, DirectColor
// values beyond), -1 the default.
struct PaneCell {
  std::string character = " ";  // UTF-8
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool lineDrawing = false;  // drawn from the terminal's line-drawing set; `character` is its glyph
  bool operator==(const PaneCell&) const = default;
};

struct PaneCapture {
  std::vector<std::vector<PaneCell>> rows;  // every row padded to the pane's width

  // Row `row` (from 1) as text.
  [[nodiscard]] std::string Text(int row) const;
  [[nodiscard]] const PaneCell& At(int row, int column) const;
  [[nodiscard]] int RowCount() const { return static_cast<int>(rows.size()); }
  // The first row (from 1) whose text starts with `prefix`, or 0.
  [[nodiscard]] int FindRow(std::string_view prefix) const;
  // The column (from 1) where ASCII `text` starts on `row`, or 0.
  [[nodiscard]] int ColumnOf(int row, std::string_view text) const;
  // The first row (from 1) that contains `text`, or 0.
  [[nodiscard]] int RowContaining(std::string_view text) const;
  [[nodiscard]] bool Contains(std::string_view text) const { return RowContaining(text) != 0; }
};

// Parses `capture-pane -p -e` output: text with SGR codes whose state carries across lines, and
// shifts (SO, SI) into and out of the line-drawing set.
PaneCapture ParseCapture(std::string_view text, int width);

// Whether `cell` has the colours and attributes of `look`, whatever its character.
inline bool SameLook(const PaneCell& cell, const PaneCell& look) {
  return cell.foreground == look.foreground && cell.background == look.background && cell.bold == look.bold &&
         cell.reverse == look.reverse && cell.blink == look.blink;
}

}  // namespace compat::e2e
