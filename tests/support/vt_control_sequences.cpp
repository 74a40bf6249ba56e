// The screen model's control sequences: the modes it knows, select graphic rendition, and the
// cursor moves, erases, repeat, insert and delete the floor encoder and the terminal's entry use.
#include <algorithm>
#include <optional>
#include <vector>

#include "keys/sequence_parameters.h"
#include "support/vt_screen.h"

namespace compat::testing {

namespace {

// The numbers of a control sequence's parameters, an empty one as 0, as the sequences read here
// take it; nothing when one is not a plain number.
std::optional<std::vector<int>> Numbers(std::string_view parameters) {
  std::optional<std::vector<int>> numbers = SequenceParameters(parameters);
  if (numbers.has_value()) {
    std::ranges::replace(*numbers, -1, 0);
  }
  return numbers;
}

int First(const std::vector<int>& numbers, int fallback) {
  return numbers.empty() || numbers.front() == 0 ? fallback : numbers.front();
}

int Second(const std::vector<int>& numbers, int fallback) {
  return numbers.size() < 2 || numbers[1] == 0 ? fallback : numbers[1];
}

}  // namespace

void VtScreen::SetMode(std::string_view parameters, bool on) {
  if (parameters.empty() || parameters.front() != '?') {
    // Insert mode off (4l) is how this model writes anyway; 34 is the cursor's shape (screen, tmux).
    if ((parameters != "4" || on) && parameters != "34") {
      ++notUnderstood;
    }
    return;
  }
  const std::optional<std::vector<int>> modes = Numbers(parameters.substr(1));
  if (!modes.has_value()) {
    ++notUnderstood;
    return;
  }
  for (const int mode : *modes) {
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
      case 2004:  // pastes marked as such
      case 1:     // cursor keys
      case 7:     // autowrap: this model always wraps
      case 12:    // blinking cursor
        break;
      default:
        ++notUnderstood;
    }
  }
}

void VtScreen::SelectGraphics(std::string_view parameters) {
  const std::optional<std::vector<int>> read = Numbers(parameters);
  if (!read.has_value()) {
    ++notUnderstood;
    return;
  }
  const std::vector<int>& numbers = *read;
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
      look.foreground = code - 90 + 8;
    } else if (code >= 100 && code <= 107) {
      look.background = code - 100 + 8;
    } else if (code == 39) {
      look.foreground = DefaultColor;
    } else if (code == 49) {
      look.background = DefaultColor;
    } else if ((code == 38 || code == 48) && index + 2 < numbers.size() && numbers[index + 1] == 5) {
      (code == 38 ? look.foreground : look.background) = numbers[index + 2];
      index += 2;
    } else {
      ++notUnderstood;
    }
  }
}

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
  // The cursor's shape, the linux console's (ESC [ ? n c) and the FreeBSD console's (ESC [ = n C),
  // changes nothing on the screen.
  if ((final == 'c' && parameters.starts_with('?')) || (final == 'C' && parameters.starts_with('='))) {
    return;
  }
  if (!parameters.empty() && (parameters.front() == '?' || parameters.front() == '>')) {
    ++notUnderstood;
    return;
  }
  const std::optional<std::vector<int>> read = Numbers(parameters);
  if (!read.has_value()) {
    ++notUnderstood;
    return;
  }
  const std::vector<int>& numbers = *read;
  const int count = First(numbers, 1);
  const bool wasPendingWrap = pendingWrap;
  pendingWrap = false;
  switch (final) {
    case 'H':
    case 'f':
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
      pendingWrap = wasPendingWrap;
      wideRepeats += lastCharacter >= 0x80 ? 1 : 0;
      for (int repeat = 0; repeat < count; ++repeat) {
        Put(lastCharacter);
      }
      break;
    case 'P': {
      auto& line = cells[row];
      const int moved = std::min(count, VtColumns - column);
      std::copy(line.begin() + column + moved, line.end(), line.begin() + column);
      Erase(row, VtColumns - moved, VtColumns - 1);
      break;
    }
    case '@': {
      auto& line = cells[row];
      const int moved = std::min(count, VtColumns - column);
      std::copy_backward(line.begin() + column, line.end() - moved, line.end());
      Erase(row, column, column + moved - 1);
      break;
    }
    case 'r':
      scrollTop = std::clamp(First(numbers, 1) - 1, 0, VtRows - 1);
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

}  // namespace compat::testing
