/*
 * Models a terminal: output bytes go in, and a grid of cells with a cursor comes out, so that two
 * byte streams can be compared by what they show. Replay splits the bytes into plain characters,
 * control bytes, UTF-8 characters and escape sequences, and passes each to the method that changes
 * the grid, the cursor or the current look. Put and the erasing methods read the look that
 * SelectGraphics last set, so the order of the bytes matters. Input the model has no rule for
 * raises notUnderstood and replay goes on, so a caller should check that count before relying on
 * the picture.
 */
#include "vt_screen.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace compat::bench {

namespace {

constexpr char Esc = '\x1b';

// Gives the whole length of a character from its first byte, or 0 for a byte that can't start a
// multi-byte one, such as a continuation byte (0x80 to 0xBF).
int Utf8Length(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) {
    return 2;
  }
  if ((lead & 0xF0) == 0xE0) {
    return 3;
  }
  if ((lead & 0xF8) == 0xF0) {
    return 4;
  }
  return 0;
}

// Expects a complete sequence of 2 to 4 bytes. The shift keeps the lead byte's payload bits: for
// three bytes 0x7F >> 3 is 0x0F, so E2 94 80 gives 2, then 0x94, then 0x2500.
char32_t DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  char32_t value = lead & (0x7F >> bytes.size());
  for (std::size_t index = 1; index < bytes.size(); ++index) {
    value = (value << 6) | (static_cast<unsigned char>(bytes[index]) & 0x3F);
  }
  return value;
}

// The numbers of a control sequence's parameters; an empty one is 0.
std::vector<int> Numbers(std::string_view parameters) {
  std::vector<int> numbers;
  while (true) {
    const std::size_t end = std::min(parameters.find(';'), parameters.size());
    int value = 0;
    // Where no number can be read, from_chars leaves value at 0, which is how an empty parameter
    // becomes 0.
    std::from_chars(parameters.data(), parameters.data() + end, value);
    numbers.push_back(value);
    // The last parameter is stored before this test, so even empty parameters give one 0. Callers
    // rely on that when they use front() unchecked.
    if (end == parameters.size()) {
      return numbers;
    }
    parameters.remove_prefix(end + 1);
  }
}

// A 0 counts as left out, so both "A" and "0A" move the cursor by the fallback of 1.
int First(const std::vector<int>& numbers, int fallback) {
  return numbers.empty() || numbers.front() == 0 ? fallback : numbers.front();
}

int Second(const std::vector<int>& numbers, int fallback) {
  return numbers.size() < 2 || numbers[1] == 0 ? fallback : numbers[1];
}

}  // namespace

// Compares cells by the colours drawn, after reverse has swapped them. Two blanks need only the
// same background, since a blank shows no foreground or boldness.
bool LookAlike(const VtCell& first, const VtCell& second) {
  const auto background = [](const VtLook& look) { return look.reverse ? look.foreground : look.background; };
  const auto foreground = [](const VtLook& look) { return look.reverse ? look.background : look.foreground; };
  if (first.character == U' ' && second.character == U' ') {
    return background(first.look) == background(second.look);
  }
  return first.character == second.character && background(first.look) == background(second.look) &&
         foreground(first.look) == foreground(second.look) && first.look.bold == second.look.bold &&
         first.look.blink == second.look.blink;
}

bool VtScreen::ShowsAs(const VtScreen& other) const {
  for (int line = 0; line < VtRows; ++line) {
    for (int cell = 0; cell < VtColumns; ++cell) {
      if (!LookAlike(cells[line][cell], other.cells[line][cell])) {
        return false;
      }
    }
  }
  if (cursorVisible != other.cursorVisible) {
    return false;
  }
  // A hidden cursor can't be seen, so its position counts only while it is shown.
  return !cursorVisible || (row == other.row && column == other.column);
}

// An unfinished sequence stays in pending_ between calls, so output may be cut into pieces at any
// byte.
void VtScreen::Replay(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    if (pending_.empty()) {
      if (byte == Esc || value >= 0x80) {
        pending_ = byte;
        if (value >= 0x80 && Utf8Length(value) == 0) {
          ++notUnderstood;
          pending_.clear();
        }
      } else if (value < 0x20 || value == 0x7F) {
        Control(byte);
      } else {
        Put(value);
      }
      continue;
    }
    pending_ += byte;
    if (pending_.front() != Esc) {
      if ((value & 0xC0) != 0x80) {
        ++notUnderstood;
        pending_.clear();
      } else if (static_cast<int>(pending_.size()) == Utf8Length(static_cast<unsigned char>(pending_.front()))) {
        Put(DecodeUtf8(pending_));
        pending_.clear();
      }
      continue;
    }
    const char kind = pending_[1];
    // A control sequence ends at its first byte from 0x40 to 0x7E. The opening '[' is itself in
    // that range, so the size test keeps it from ending the sequence at once. The '(', ')' and '#'
    // kinds take one more byte, and any other kind is complete with two.
    const bool complete = kind == '[' ? pending_.size() > 2 && value >= 0x40 && value <= 0x7E
                          : kind == '(' || kind == ')' || kind == '#' ? pending_.size() == 3
                                                                      : true;
    if (complete) {
      const std::string sequence = pending_.substr(1);
      pending_.clear();
      if (kind == '[') {
        ControlSequence(std::string_view(sequence).substr(1));
      } else {
        Escape(sequence);
      }
    }
  }
}

// Wrapping is deferred: a character in the last column leaves the cursor there and sets
// pendingWrap, and only the next character moves to a new line. Filling the bottom line to its end
// therefore doesn't scroll by itself.
void VtScreen::Put(char32_t character) {
  if (pendingWrap) {
    pendingWrap = false;
    column = 0;
    LineFeed();
  }
  cells[row][column] = VtCell{character, look};
  lastCharacter = character;
  if (column == VtColumns - 1) {
    pendingWrap = true;
  } else {
    ++column;
  }
}

void VtScreen::Control(char byte) {
  switch (byte) {
    case '\r':
      column = 0;
      pendingWrap = false;
      break;
    case '\n':
      LineFeed();
      break;
    case '\b':
      column = std::max(column - (pendingWrap ? 0 : 1), 0);
      pendingWrap = false;
      break;
    case '\t':
      // Moves to the next multiple of 8, so column 10 goes to 16, but stops at the last column.
      column = std::min((column / 8 + 1) * 8, VtColumns - 1);
      break;
    case '\a':
    case '\x0f':  // the first character set: the only one this model draws
      break;
    default:
      ++notUnderstood;
  }
}

// Scrolls only from the bottom of the scroll region. On the screen's last row below that region,
// the cursor stays and nothing moves.
void VtScreen::LineFeed() {
  if (row == scrollBottom) {
    ScrollUp();
  } else if (row < VtRows - 1) {
    ++row;
  }
}

void VtScreen::ScrollUp() {
  // Copies from the top down, so each line is read before it is overwritten. Lines outside the
  // region keep their contents.
  for (int line = scrollTop; line < scrollBottom; ++line) {
    cells[line] = cells[line + 1];
  }
  Erase(scrollBottom, 0, VtColumns - 1);
}

// Both ends are included. The cursor and pendingWrap are left to the caller.
void VtScreen::Erase(int line, int first, int last) {
  // The terminal erases in the current background (bce).
  for (int cell = first; cell <= last; ++cell) {
    cells[line][cell] = VtCell{U' ', VtLook{DefaultColor, look.background}};
  }
}

void VtScreen::Escape(std::string_view sequence) {
  // Keypad modes and the first character set (US ASCII) change nothing on the screen.
  if (sequence == "=" || sequence == ">" || sequence == "(B") {
    return;
  }
  ++notUnderstood;
}

void VtScreen::SetMode(std::string_view parameters, bool on) {
  // Without a leading '?' this is a standard mode, not a private one, and only "4l" is accepted.
  if (parameters.empty() || parameters.front() != '?') {
    // Insert mode off (4l) is how this model writes anyway.
    if (parameters != "4" || on) {
      ++notUnderstood;
    }
    return;
  }
  for (const int mode : Numbers(parameters.substr(1))) {
    switch (mode) {
      case 25:
        cursorVisible = on;
        break;
      case 1049:
        // A screen of its own, cleared on entry; the normal screen is not modelled.
        if (on) {
          for (int line = 0; line < VtRows; ++line) {
            Erase(line, 0, VtColumns - 1);
          }
        }
        break;
      case 1:   // cursor keys
      case 7:   // autowrap: this model always wraps
      case 12:  // blinking cursor
        break;
      default:
        ++notUnderstood;
    }
  }
}

// Codes apply from left to right on top of the current look. An empty list arrives as a single 0
// and so resets everything.
void VtScreen::SelectGraphics(std::string_view parameters) {
  const std::vector<int> numbers = Numbers(parameters);
  for (std::size_t index = 0; index < numbers.size(); ++index) {
    const int code = numbers[index];
    if (code == 0) {
      look = VtLook{};
    } else if (code == 1) {
      look.bold = true;
    } else if (code == 5) {
      look.blink = true;
    } else if (code == 7) {
      look.reverse = true;
    } else if (code == 22) {
      look.bold = false;
    } else if (code == 25) {
      look.blink = false;
    } else if (code == 27) {
      look.reverse = false;
    } else if (code >= 30 && code <= 37) {
      look.foreground = code - 30;
    } else if (code >= 40 && code <= 47) {
      look.background = code - 40;
    } else if (code >= 90 && code <= 97) {
      // The bright colours follow the eight basic ones: 90 becomes 8 and 97 becomes 15.
      look.foreground = code - 90 + 8;
    } else if (code >= 100 && code <= 107) {
      look.background = code - 100 + 8;
    } else if (code == 39) {
      look.foreground = DefaultColor;
    } else if (code == 49) {
      look.background = DefaultColor;
    } else if ((code == 38 || code == 48) && index + 2 < numbers.size() && numbers[index + 1] == 5) {
      (code == 38 ? look.foreground : look.background) = numbers[index + 2];
      // Skips the 5 and the colour number, which would otherwise be read as codes of their own: in
      // 38;5;1 they would turn on blink and bold.
      index += 2;
    } else {
      ++notUnderstood;
    }
  }
}

// Takes the parameters with the final byte last. Modes and looks return early and so leave a
// pending wrap standing; the cases below start with it cleared and restore it where needed.
void VtScreen::ControlSequence(std::string_view sequence) {
  const char final = sequence.back();
  const std::string_view parameters = sequence.substr(0, sequence.size() - 1);
  if (final == 'h' || final == 'l') {
    SetMode(parameters, final == 'h');
    return;
  }
  if (final == 'm') {
    SelectGraphics(parameters);
    return;
  }
  if (!parameters.empty() && (parameters.front() == '?' || parameters.front() == '>')) {
    ++notUnderstood;
    return;
  }
  const std::vector<int> numbers = Numbers(parameters);
  const int count = First(numbers, 1);
  const bool wasPendingWrap = pendingWrap;
  pendingWrap = false;
  switch (final) {
    case 'H':
    case 'f':
      // Positions are sent counting from 1 and kept from 0, so "5;10H" gives row 4, column 9.
      // Clamping keeps the later indexing of cells in range.
      row = std::clamp(First(numbers, 1) - 1, 0, VtRows - 1);
      column = std::clamp(Second(numbers, 1) - 1, 0, VtColumns - 1);
      break;
    case 'd':
      row = std::clamp(count - 1, 0, VtRows - 1);
      break;
    case 'G':
      column = std::clamp(count - 1, 0, VtColumns - 1);
      break;
    case 'A':
      row = std::max(row - count, 0);
      break;
    case 'B':
      row = std::min(row + count, VtRows - 1);
      break;
    case 'C':
      column = std::min(column + count, VtColumns - 1);
      break;
    case 'D':
      column = std::max(column - count, 0);
      break;
    case 'K': {
      const int mode = numbers.front();
      // Mode 0 erases from the cursor to the end of the line, 1 from the start through the cursor,
      // and other values the whole line.
      Erase(row, mode == 0 ? column : 0, mode == 1 ? column : VtColumns - 1);
      pendingWrap = wasPendingWrap && mode == 1;
      break;
    }
    case 'J': {
      const int mode = numbers.front();
      if (mode == 0) {
        Erase(row, column, VtColumns - 1);
        for (int line = row + 1; line < VtRows; ++line) {
          Erase(line, 0, VtColumns - 1);
        }
      } else if (mode == 2) {
        for (int line = 0; line < VtRows; ++line) {
          Erase(line, 0, VtColumns - 1);
        }
      } else {
        ++notUnderstood;
      }
      break;
    }
    case 'X':
      Erase(row, column, std::min(column + count, VtColumns) - 1);
      break;
    case 'b':
      // The repeats go through Put as if sent again, so a wrap still pending must come first.
      pendingWrap = wasPendingWrap;
      for (int repeat = 0; repeat < count; ++repeat) {
        Put(lastCharacter);
      }
      break;
    case 'P': {
      auto& line = cells[row];
      // Limiting the count to the cells from the cursor to the line's end keeps the copy and the
      // erase inside the line.
      const int moved = std::min(count, VtColumns - column);
      std::copy(line.begin() + column + moved, line.end(), line.begin() + column);
      Erase(row, VtColumns - moved, VtColumns - 1);
      break;
    }
    case '@': {
      auto& line = cells[row];
      const int moved = std::min(count, VtColumns - column);
      // The cells move right onto their own range, so they are copied from the end; a forward copy
      // would overwrite cells not yet read.
      std::copy_backward(line.begin() + column, line.end() - moved, line.end());
      Erase(row, column, column + moved - 1);
      break;
    }
    case 'r':
      scrollTop = std::clamp(First(numbers, 1) - 1, 0, VtRows - 1);
      // The lower bound is scrollTop, so the region always has at least one line. A missing or
      // zero bottom means the last row.
      scrollBottom = std::clamp(Second(numbers, VtRows) - 1, scrollTop, VtRows - 1);
      row = 0;
      column = 0;
      break;
    case 't':  // window operations: the title stack
      break;
    default:
      ++notUnderstood;
  }
}

}  // namespace compat::bench
