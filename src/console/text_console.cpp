/*
 * Keeps a character screen in memory and hands it to the device only when the program is about to
 * read a key and none is waiting. Printing writes cells in the current colours at the cursor, and
 * each such change sets changed_. PollKey, WaitKey and ReadLine then go through ShowIfChanged, so
 * many prints cost one redraw. PrintText, PutCharacter and EndLine share the wrapping and
 * scrolling rules, which StepBack reverses for line input.
 */
#include "console/text_console.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "console/key_text.h"
#include "console/number_format.h"

namespace compat {

namespace {

// The cursor rests here after a row's last cell is filled. The wrap waits for the next character,
// so a PrintLine that exactly fills a row ends one line, not two.
constexpr int PastLastColumn = ScreenColumns + 1;

void ScrollUp(Screen& screen) {
  auto& rows = screen.cells;
  // Moving forward is right for these overlapping ranges because the target starts before the
  // source. Rows below ScrollingRows stay put.
  std::move(rows.begin() + 1, rows.begin() + ScrollingRows, rows.begin());
  rows.at(ScrollingRows - 1).fill(Cell{' ', screen.foreground, screen.background});
}

bool EntersLine(std::string_view key) {
  // The cast keeps codes 128 to 255 from comparing as negative where char is signed, so they count
  // as text.
  return key.size() == 1 && static_cast<unsigned char>(key.front()) >= ' ' && key.front() != '\x7f';
}

}  // namespace

void TextConsole::ClearScreen() {
  // Copying one filled row whole is much quicker than filling each of the 2000 cells.
  auto& rows = screen_.cells;
  rows.front().fill(Cell{' ', screen_.foreground, screen_.background});
  std::fill(rows.begin() + 1, rows.end(), rows.front());
  screen_.cursorRow = 1;
  screen_.cursorColumn = 1;
  changed_ = true;
}

void TextConsole::SetColor(int foreground, int background) {
  // Clamping comes before narrowing: -1 becomes 0, where the bare cast would give 255. Cells
  // already printed keep their colours, so changed_ is left alone.
  screen_.foreground = static_cast<std::uint8_t>(std::clamp(foreground, 0, ForegroundCount - 1));
  screen_.background = static_cast<std::uint8_t>(std::clamp(background, 0, LastBackground));
}

void TextConsole::Locate(int row, int column) {
  screen_.cursorRow = std::clamp(row, 1, ScreenRows);
  screen_.cursorColumn = std::clamp(column, 1, ScreenColumns);
  changed_ = true;
}

void TextConsole::PrintText(std::string_view text) {
  const int restOfRow = PastLastColumn - screen_.cursorColumn;
  // Text too long for the rest of the row starts on a new one instead of being split; from column
  // 1 it can only be split.
  if (screen_.cursorColumn > 1 && static_cast<int>(text.size()) > restOfRow) {
    EndLine();
  }
  // Row by row rather than character by character: the question screens print about a thousand
  // characters a frame.
  while (!text.empty()) {
    // Guarantees room for at least one character, so every pass shortens the text and the loop
    // ends.
    if (screen_.cursorColumn == PastLastColumn) {
      EndLine();
    }
    const auto count = std::min(text.size(), static_cast<std::size_t>(PastLastColumn - screen_.cursorColumn));
    auto& row = screen_.cells.at(screen_.cursorRow - 1);
    const Cell pen{' ', screen_.foreground, screen_.background};
    std::transform(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count),
                   row.begin() + (screen_.cursorColumn - 1), [pen](char character) {
                     Cell cell = pen;
                     cell.character = static_cast<std::uint8_t>(character);
                     return cell;
                   });
    screen_.cursorColumn += static_cast<int>(count);
    text.remove_prefix(count);
    changed_ = true;
  }
}

void TextConsole::PrintLine(std::string_view text) {
  PrintText(text);
  EndLine();
}

void TextConsole::PrintNumber(double value) { PrintText(FormatNumber(value)); }

void TextConsole::TabTo(int column) {
  const int target = std::clamp(column, 1, ScreenColumns);
  // A cursor already past the target goes to the next row, and the loop then pads from column 1.
  // The spaces overwrite what was there.
  if (screen_.cursorColumn > target) {
    EndLine();
  }
  while (screen_.cursorColumn < target) {
    PutCharacter(' ');
  }
}

std::string TextConsole::PollKey() {
  // Waiting keys are taken before any redraw, so typing ahead is not slowed by drawing.
  if (!device_.KeyWaiting()) {
    ShowIfChanged(false);
  }
  return device_.ReadKey(false);
}

std::string TextConsole::WaitKey() {
  if (!device_.KeyWaiting()) {
    ShowIfChanged(false);
  }
  return device_.ReadKey(true);
}

std::string TextConsole::ReadLine() {
  std::string line;
  // One beep for the keys read between two waits: a long paste past the limit beeps once.
  bool beeped = false;
  for (;;) {
    if (!device_.KeyWaiting()) {
      ShowIfChanged(true);
      beeped = false;
    }
    const std::string key = device_.ReadKey(true);
    if (key == EnterKey) {
      break;
    }
    if (key == BackspaceKey) {
      if (!line.empty()) {
        line.pop_back();
        StepBack();
      }
    } else if (EntersLine(key)) {
      if (static_cast<int>(line.size()) < MaxLineLength) {
        line += key;
        PutCharacter(key.front());
      } else if (!beeped) {
        device_.Beep();
        beeped = true;
      }
    }
  }
  EndLine();
  return line;
}

void TextConsole::PutCharacter(char character) {
  if (screen_.cursorColumn == PastLastColumn) {
    EndLine();
  }
  screen_.At(screen_.cursorRow, screen_.cursorColumn) =
      Cell{static_cast<std::uint8_t>(character), screen_.foreground, screen_.background};
  ++screen_.cursorColumn;
  changed_ = true;
}

// From ScrollingRows or any row below it, the text scrolls and the cursor lands on ScrollingRows.
void TextConsole::EndLine() {
  screen_.cursorColumn = 1;
  if (screen_.cursorRow >= ScrollingRows) {
    ScrollUp(screen_);
    screen_.cursorRow = ScrollingRows;
  } else {
    ++screen_.cursorRow;
  }
  changed_ = true;
}

// Moves the cursor back over the last character echoed and blanks it.
void TextConsole::StepBack() {
  // From PastLastColumn this lands on the last column; from column 1 it returns to the end of the
  // row above, undoing a wrap.
  if (screen_.cursorColumn > 1) {
    --screen_.cursorColumn;
  } else if (screen_.cursorRow > 1) {
    --screen_.cursorRow;
    screen_.cursorColumn = ScreenColumns;
  }
  screen_.At(screen_.cursorRow, screen_.cursorColumn) = Cell{' ', screen_.foreground, screen_.background};
  changed_ = true;
}

void TextConsole::ShowIfChanged(bool cursorVisible) {
  // A change of cursor visibility alone also needs a redraw, as when ReadLine follows PollKey.
  if (changed_ || cursorVisible != cursorShown_) {
    device_.Show(screen_, cursorVisible);
    changed_ = false;
    cursorShown_ = cursorVisible;
  }
}

}  // namespace compat
