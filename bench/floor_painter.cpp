/*
 * Works out the shortest terminal codes for moving the cursor, changing colours and attributes,
 * and writing a stretch of one row. MoveCodes and LookCodes each build several codes with the same
 * effect and let Shortest choose by byte count; both only read the painter's screen, so their
 * answer holds only while that model matches the terminal. Paint splits a stretch into runs of
 * equal cells, sets the look of each run and emits its characters. It sends no cursor move, so the
 * caller moves to the first column beforehand.
 */
#include "floor_painter.h"

#include <algorithm>

namespace compat::bench {

std::string Csi(int number, char final) { return "\x1b[" + std::to_string(number) + final; }

// The size of the result matters as well as its bytes: Paint repeats only characters that come out
// as one byte. U+2588 takes the third branch and gives E2 96 88.
std::string Utf8(char32_t character) {
  std::string bytes;
  if (character < 0x80) {
    bytes += static_cast<char>(character);
  } else if (character < 0x800) {
    bytes += static_cast<char>(0xC0 | (character >> 6));
    bytes += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    bytes += static_cast<char>(0xE0 | (character >> 12));
    bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (character >> 18));
    bytes += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (character & 0x3F));
  }
  return bytes;
}

// Colours 0 to 7 and 8 to 15 have short codes of their own, so 9 as a foreground is 90 + 9 - 8 =
// 91; higher ones need the longer indexed form.
std::string ColorCode(int color, bool background) {
  if (color < 8) {
    return Csi((background ? 40 : 30) + color, 'm');
  }
  if (color < 16) {
    return Csi((background ? 100 : 90) + color - 8, 'm');
  }
  return std::string("\x1b[") + (background ? "48" : "38") + ";5;" + std::to_string(color) + "m";
}

// Needs at least one candidate, and the first wins a tie. The reference points into the caller's
// vector, so a result from a temporary list must be used or copied within the same expression.
const std::string& Shortest(const std::vector<std::string>& candidates) {
  return *std::min_element(
      candidates.begin(), candidates.end(),
      [](const std::string& first, const std::string& second) { return first.size() < second.size(); });
}

// From row 4, column 10 to row 5, column 0, a line feed and a carriage return take 2 bytes where
// the absolute move takes 6.
std::string Painter::MoveCodes(int row, int column) const {
  const int fromRow = screen.row;
  const int fromColumn = screen.column;
  // With a wrap pending, the same position still needs a code, or the next character would land on
  // the following row.
  if (row == fromRow && column == fromColumn && !screen.pendingWrap) {
    return "";
  }
  std::vector<std::string> candidates;
  candidates.push_back(
      row == 0 && column == 0 ? "\x1b[H" : "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
  const auto vertical = [&](int from) -> std::string {
    if (row == from) {
      return "";
    }
    std::vector<std::string> moves = {Csi(row + 1, 'd')};
    if (row > from) {
      // A counted move down takes at least 4 bytes, so up to four line feeds are no longer. The
      // target row lies below, so they do not scroll the screen.
      moves.push_back(row - from == 1 ? "\n" : row - from <= 4 ? std::string(row - from, '\n') : Csi(row - from, 'B'));
    } else {
      moves.push_back(from - row == 1 ? "\x1b[A" : Csi(from - row, 'A'));
    }
    return Shortest(moves);
  };
  // Moves by one line keep the column; after the last column has been written only absolute
  // moves are sure.
  const std::string carriage = column == 0 ? "\r" : "\r" + (column == 1 ? std::string("\x1b[C") : Csi(column, 'C'));
  candidates.push_back(vertical(fromRow) + carriage);
  candidates.push_back(vertical(fromRow) + Csi(column + 1, 'G'));
  // A relative column move counts from the current column, which is not dependable while a wrap is
  // pending; the candidates above set the column outright.
  if (!screen.pendingWrap) {
    std::string horizontal;
    if (column > fromColumn) {
      horizontal = column - fromColumn == 1 ? "\x1b[C" : Csi(column - fromColumn, 'C');
    } else if (column < fromColumn) {
      horizontal = fromColumn - column <= 3 ? std::string(fromColumn - column, '\b') : Csi(fromColumn - column, 'D');
    }
    candidates.push_back(vertical(fromRow) + horizontal);
  }
  return Shortest(candidates);
}

std::string Painter::LookCodes(const VtLook& wanted, bool blank) const {
  const VtLook& now = screen.look;
  // A blank shows its background only: the attributes in force do not show on it.
  if (blank && (now.reverse ? now.foreground : now.background) == wanted.background) {
    return "";
  }
  VtLook target = wanted;
  if (blank) {
    // The foreground in force is kept, as a blank does not show it and changing it would cost
    // bytes.
    target = VtLook{now.foreground, wanted.background};
  }
  if (target == now) {
    return "";
  }
  std::vector<std::string> candidates;
  // Reads target by reference, so it follows the changes made to target between the two calls.
  const auto colors = [&](const VtLook& from) {
    std::string codes;
    const bool toDefault = (target.foreground == DefaultColor && from.foreground != DefaultColor) ||
                           (target.background == DefaultColor && from.background != DefaultColor);
    VtLook reached = from;
    // This code resets both colours, so the one that is not to be default is sent again: from 7 on
    // 4 to 7 on default gives the reset and then 37.
    if (toDefault) {
      codes += "\x1b[39;49m";
      reached.foreground = reached.background = DefaultColor;
    }
    if (target.foreground != reached.foreground && (!blank || target.foreground != DefaultColor)) {
      codes += ColorCode(target.foreground, false);
    }
    if (target.background != reached.background) {
      codes += ColorCode(target.background, true);
    }
    return codes;
  };
  // From nothing: terminfo's sgr (or sgr0) with the attributes wanted, then the colours.
  std::string reset = "\x1b(B\x1b[0";
  reset += target.bold ? ";1" : "";
  reset += target.reverse ? ";7" : "";
  reset += target.blink ? ";5" : "";
  reset += "m";
  if (!target.bold && !target.reverse && !target.blink) {
    reset = "\x1b(B\x1b[m";
  }
  if (blank) {
    // Whatever foreground comes with a reset will do.
    target.foreground = DefaultColor;
  }
  candidates.push_back(reset + colors(VtLook{}));
  // Attributes can be added one by one, but here only a reset turns one off; if any in force must
  // go, the reset is the sole candidate.
  const bool keepsAttributes =
      (!now.bold || target.bold) && (!now.blink || target.blink) && (!now.reverse || target.reverse);
  if (keepsAttributes) {
    std::string codes;
    codes += target.bold && !now.bold ? "\x1b[1m" : "";
    codes += target.blink && !now.blink ? "\x1b[5m" : "";
    codes += target.reverse && !now.reverse ? "\x1b[7m" : "";
    if (blank) {
      // Undoes the default set for the reset candidate, which could otherwise add a needless
      // colour reset here.
      target.foreground = now.foreground;
    }
    candidates.push_back(codes + colors(now));
  }
  return Shortest(candidates);
}

void Painter::Paint(int row, const Row& target, int first, int last) {
  for (int column = first; column <= last;) {
    int end = column + 1;
    while (end <= last && target[end] == target[column]) {
      ++end;
    }
    const int count = end - column;
    SetLook(target[column]);
    const std::string character = Utf8(target[column].character);
    std::string plain;
    for (int repeat = 0; repeat < count; ++repeat) {
      plain += character;
    }
    // rep only for a character of one byte: some terminals that claim the entry repeat no wider
    // one, some ignore rep.
    const bool repeatable = count > 1 && character.size() == 1;
    // The character is written once and then repeated count - 1 times. Ten spaces take 5 bytes
    // instead of 10; five would take 5 either way and are written plainly.
    const std::string repeated = character + (repeatable ? Csi(count - 1, 'b') : "");
    Emit(repeatable && repeated.size() < plain.size() ? repeated : plain);
    column = end;
    (void)row;
  }
}

}  // namespace compat::bench
