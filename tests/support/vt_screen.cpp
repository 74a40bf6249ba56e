/*
 * Turns a terminal's byte stream into a grid of cells, one byte at a time. Replay gathers escape
 * sequences and multi-byte characters in pending_ and hands each finished piece on: characters to
 * Put, control bytes to Control, sequences to Escape or ControlSequence. Put and the scrolling
 * share the cursor, the current look and the scroll region. ShowsAs compares two screens by what a
 * viewer would see, not by their stored state.
 */
#include "support/vt_screen.h"

#include <algorithm>

#include "console/utf8.h"

namespace compat::testing {

namespace {

constexpr char Esc = '\x1b';

// A lead byte's sequence as the program reads UTF-8; an ASCII byte is no sequence here.
int Utf8Length(unsigned char lead) {
  const auto length = static_cast<int>(Utf8SequenceLength(lead));
  return length > 1 ? length : 0;
}

// The mask strips the lead's length marker: 0x7F >> 3 is 0x0F for three bytes. E2 95 90 gives 0x2,
// then 0x95, then 0x2550. The view must not be empty.
char32_t DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  char32_t value = lead & (0x7F >> bytes.size());
  for (std::size_t index = 1; index < bytes.size(); ++index) {
    value = (value << 6) | (static_cast<unsigned char>(bytes[index]) & 0x3F);
  }
  return value;
}

}  // namespace

bool LookAlike(const VtCell& first, const VtCell& second) {
  const auto background = [](const VtLook& look) { return look.reverse ? look.foreground : look.background; };
  const auto foreground = [](const VtLook& look) { return look.reverse ? look.background : look.foreground; };
  // Foreground, bold and blink don't count for two blanks: a reversed one with foreground 4
  // matches a plain one with background 4.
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
  return !cursorVisible || (row == other.row && column == other.column);
}

// pending_ outlives the call, so a sequence split between two calls is finished by the second.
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
    // '[' itself lies within 0x40 to 0x7E, so the size check keeps ESC [ from ending at its own
    // bracket; ESC [ 2 J ends at J. ESC ( B takes exactly three bytes, and other kinds end at two.
    const bool complete = kind == '[' ? pending_.size() > 2 && value >= 0x40 && value <= 0x7E
                          : kind == '(' || kind == ')' || kind == '#' ? pending_.size() == 3
                                                                      : true;
    if (complete) {
      // Copied first, because the handlers take views and pending_ is emptied before they run.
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

void VtScreen::Put(char32_t character) {
  if (pendingWrap) {
    pendingWrap = false;
    column = 0;
    LineFeed();
  }
  cells[row][column] = VtCell{character, look};
  lastCharacter = character;
  // After column 79 the cursor stays put, so filling the bottom row does not scroll until one more
  // character arrives.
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
      // Tab stops stand every 8 columns: 3 goes to 8, while 75 would go to 80 and is held at 79.
      column = std::min((column / 8 + 1) * 8, VtColumns - 1);
      break;
    case '\a':
    case '\x0f':  // the first character set: the only one this model draws
      break;
    default:
      ++notUnderstood;
  }
}

void VtScreen::LineFeed() {
  if (row == scrollBottom) {
    ScrollUp();
  } else if (row < VtRows - 1) {
    // Below the scroll region the cursor still moves down, but stops on the last row without
    // scrolling.
    ++row;
  }
}

// Up one row; on the top row the screen scrolls down, a blank row coming in at the top.
void VtScreen::ReverseIndex() {
  pendingWrap = false;
  if (row != scrollTop) {
    row = std::max(row - 1, 0);
    return;
  }
  ++scrolls;
  // Runs from the bottom so that each row is copied before it is overwritten.
  for (int line = scrollBottom; line > scrollTop; --line) {
    cells[line] = cells[line - 1];
  }
  Erase(scrollTop, 0, VtColumns - 1);
}

void VtScreen::ScrollUp() {
  ++scrolls;
  for (int line = scrollTop; line < scrollBottom; ++line) {
    cells[line] = cells[line + 1];
  }
  Erase(scrollBottom, 0, VtColumns - 1);
}

void VtScreen::Erase(int line, int first, int last) {
  const int background = backgroundErase ? look.background : DefaultColor;
  for (int cell = first; cell <= last; ++cell) {
    cells[line][cell] = VtCell{U' ', VtLook{DefaultColor, background}};
  }
}

void VtScreen::Escape(std::string_view sequence) {
  // Keypad modes and the first character set (US ASCII) change nothing on the screen.
  if (sequence == "=" || sequence == ">" || sequence == "(B") {
    return;
  }
  if (sequence == "M") {
    ReverseIndex();
    return;
  }
  ++notUnderstood;
}

}  // namespace compat::testing
