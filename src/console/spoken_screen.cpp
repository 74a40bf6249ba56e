#include "console/spoken_screen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "console/cp437.h"
#include "console/utf8.h"

namespace compat {

namespace {

struct GlyphRange {
  char32_t first;
  char32_t last;
};

// Arrows, the technical symbols (the house), box drawing, blocks, shapes, the faces, suits and
// notes, and dingbats: what frames and decorates a screen, with nothing in it to read.
constexpr std::array<GlyphRange, 3> DecorationRanges = {{{0x2190, 0x21FF}, {0x2300, 0x23FF}, {0x2500, 0x27BF}}};

bool IsDecoration(char32_t glyph) {
  return std::any_of(DecorationRanges.begin(), DecorationRanges.end(),
                     [glyph](const GlyphRange& range) { return glyph >= range.first && glyph <= range.last; });
}

bool EndsInDigit(std::string_view word) { return !word.empty() && word.back() >= '0' && word.back() <= '9'; }

// A word of a row as it is said, given the word before it: the signs that carry a figure's
// meaning in words.
std::string SaidAs(std::string_view word, std::string_view before) {
  if (word == "=") {
    return "equals";
  }
  if (word == "%" && EndsInDigit(before)) {
    return "percent";
  }
  const std::string_view figure = word.substr(0, word.size() - 1);
  if (word.size() > 1 && word.back() == '%' && EndsInDigit(figure)) {
    return std::string(figure) + " percent";
  }
  return std::string(word);
}

bool SameCharacters(const Screen& a, const Screen& b, int row) {
  for (int column = 1; column <= ScreenColumns; ++column) {
    if (a.At(row, column).character != b.At(row, column).character) {
      return false;
    }
  }
  return true;
}

// The rows from `first` on that hold something to read, in reading order.
std::vector<std::string> SpokenRowsFrom(const Screen& screen, int first) {
  std::vector<std::string> lines;
  for (int row = first; row <= ScreenRows; ++row) {
    std::string line = SpokenRow(screen, row);
    if (!line.empty()) {
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace

std::string SpokenRow(const Screen& screen, int row) {
  std::string spoken;
  std::string before;
  std::string word;
  const auto endWord = [&] {
    if (word.empty()) {
      return;
    }
    spoken += (spoken.empty() ? "" : " ") + SaidAs(word, before);
    before = std::move(word);
    word.clear();
  };
  for (int column = 1; column <= ScreenColumns; ++column) {
    const char32_t glyph = GlyphOf(screen.At(row, column).character);
    if (glyph == U' ' || IsDecoration(glyph)) {
      endWord();
    } else {
      word += Utf8Of(glyph);
    }
  }
  endWord();
  return spoken;
}

std::vector<std::string> SpokenFrames::Next(const Screen& screen, bool cursorVisible) {
  int firstChanged = 0;
  bool onlyCursorRow = true;
  for (int row = 1; row <= ScreenRows; ++row) {
    if (!SameCharacters(told_, screen, row)) {
      firstChanged = firstChanged == 0 ? row : firstChanged;
      onlyCursorRow = onlyCursorRow && row == screen.cursorRow;
    }
  }
  const bool echo = cursorVisible && cursorShown_ && !lineEnded_ && onlyCursorRow;
  told_ = screen;
  cursorShown_ = cursorVisible;
  lineEnded_ = false;
  if (firstChanged == 0 || echo) {
    return {};
  }
  std::vector<std::string> lines = SpokenRowsFrom(screen, firstChanged);
  return lines.empty() ? SpokenRowsFrom(screen, 1) : lines;
}

}  // namespace compat
