// A screen as text, so that a test states an expected screen whole: each row's characters on one
// line and its looks on the next, one letter a cell.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/pc_colors.h"
#include "console/screen.h"
#include "console/utf8.h"

namespace compat::testing {

// The letter a picture shows for the cells of one look: a foreground (BlinkBit added for a
// blinking one) on a background.
struct LookLetter {
  char letter;
  int foreground;
  int background;
};
// The looks a picture names, each by its letter.
class Legend {
 public:
  constexpr Legend(std::initializer_list<LookLetter> looks) {
    for (const LookLetter& look : looks) {
      looks_.at(count_++) = look;
    }
  }

  // The letter of `cell`'s look; '?' for a look the legend does not name.
  [[nodiscard]] constexpr char LetterOf(const Cell& cell) const {
    for (std::size_t index = 0; index < count_; ++index) {
      if (looks_.at(index).foreground == cell.foreground && looks_.at(index).background == cell.background) {
        return looks_.at(index).letter;
      }
    }
    return '?';
  }

 private:
  std::array<LookLetter, 8> looks_{};
  std::size_t count_ = 0;
};

// The letters of the looks the tests' pictures show: y yellow on blue, h blue on white, v blinking
// yellow on blue, w blinking red on blue, k yellow on black, b blinking yellow on black, n bright
// white on black, g white on black (the console's colours at start).
inline constexpr Legend Looks = {{'y', pc::Yellow, pc::Blue},           {'h', pc::Blue, pc::White},
                                 {'v', Blinking(pc::Yellow), pc::Blue}, {'w', Blinking(pc::Red), pc::Blue},
                                 {'k', pc::Yellow, pc::Black},          {'b', Blinking(pc::Yellow), pc::Black},
                                 {'n', pc::BrightWhite, pc::Black},     {'g', pc::White, pc::Black}};

// Rows `first` to `last` of `screen`, two lines each: the characters as their glyphs (in UTF-8),
// without the blanks that end the row; then the looks, one letter a cell, the last letter
// standing for every cell after it. Each line ends in a line feed, and the picture starts with
// one, so that an expected picture can be written as a raw string from its second line on.
inline std::string ScreenPicture(const Screen& screen, const Legend& legend, int first = 1, int last = ScreenRows) {
  std::string picture = "\n";
  for (int row = first; row <= last; ++row) {
    int lastText = 0;
    int lastChange = 1;
    for (int column = 1; column <= ScreenColumns; ++column) {
      if (screen.At(row, column).character != ' ') {
        lastText = column;
      }
      if (column > 1 && legend.LetterOf(screen.At(row, column)) != legend.LetterOf(screen.At(row, column - 1))) {
        lastChange = column;
      }
    }
    for (int column = 1; column <= lastText; ++column) {
      picture += Utf8Of(GlyphOf(screen.At(row, column).character));
    }
    picture += '\n';
    for (int column = 1; column <= lastChange; ++column) {
      picture += legend.LetterOf(screen.At(row, column));
    }
    picture += '\n';
  }
  return picture;
}

// An expected picture put together from its lines, for rows a test works out.
inline std::string PictureOf(const std::vector<std::string>& lines) {
  std::string picture = "\n";
  for (const std::string& line : lines) {
    picture += line;
    picture += '\n';
  }
  return picture;
}

// The lines of `count` blank rows all in the look of `letter`, for a test to write rows into.
inline std::vector<std::string> BlankRows(int count, char letter) {
  std::vector<std::string> lines;
  for (int blank = 0; blank < count; ++blank) {
    lines.emplace_back();
    lines.emplace_back(1, letter);
  }
  return lines;
}

}  // namespace compat::testing
