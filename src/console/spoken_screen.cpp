#include "console/spoken_screen.h"

#include <algorithm>
#include <array>
#include <cstddef>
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

// Room for a row as it is heard: each of its cells adds at most a blank and "percent".
constexpr std::size_t HeardRowCapacity = std::size_t{ScreenColumns} * 8;

// A row as it is heard, put together word by word in a buffer of fixed room. The page's build
// makes each call that may throw while a string is alive a call through JavaScript, and a row
// put together in strings, glyph by glyph, took thousands of them a screen.
class HeardRow {
 public:
  void AddGlyph(char32_t glyph) {
    if (!inWord_) {
      Add(length_ == 0 ? "" : " ");
      wordStart_ = length_;
      inWord_ = true;
    }
    constexpr std::size_t LongestSequence = 4;
    std::array<char, LongestSequence> bytes{};
    const std::size_t length = PutUtf8(glyph, bytes.data());
    for (std::size_t index = 0; index < length; ++index) {
      Add(bytes.at(index));
    }
  }

  // Ends the word being added, if any, saying in words the signs that carry a figure's meaning:
  // an "=" standing alone, and a "%" after a figure or joined to one.
  void EndWord() {
    if (!inWord_) {
      return;
    }
    inWord_ = false;
    const std::string_view word = Text().substr(wordStart_);
    const bool afterFigure = figureBefore_;
    figureBefore_ = EndsInDigit(word);
    if (word == "=") {
      Replace(wordStart_, "equals");
    } else if (word == "%" && afterFigure) {
      Replace(wordStart_, "percent");
    } else if (word.size() > 1 && word.back() == '%' && EndsInDigit(word.substr(0, word.size() - 1))) {
      Replace(length_ - 1, " percent");
    }
  }

  [[nodiscard]] std::string_view Text() const { return {bytes_.data(), length_}; }

 private:
  void Add(char byte) { bytes_.at(length_++) = byte; }
  void Add(std::string_view text) {
    for (const char byte : text) {
      Add(byte);
    }
  }
  void Replace(std::size_t from, std::string_view text) {
    length_ = from;
    Add(text);
  }

  std::array<char, HeardRowCapacity> bytes_{};
  std::size_t length_ = 0;
  std::size_t wordStart_ = 0;
  bool inWord_ = false;
  bool figureBefore_ = false;
};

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
  HeardRow heard;
  for (int column = 1; column <= ScreenColumns; ++column) {
    const char32_t glyph = GlyphOf(screen.At(row, column).character);
    if (glyph == U' ' || IsDecoration(glyph)) {
      heard.EndWord();
    } else {
      heard.AddGlyph(glyph);
    }
  }
  heard.EndWord();
  return std::string(heard.Text());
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
  const std::vector<std::string> lines = SpokenRowsFrom(screen, firstChanged);
  return lines.empty() ? SpokenRowsFrom(screen, 1) : lines;
}

}  // namespace compat
