// Prints, as JSON, the screens the program shows while it waits for each key of a script, run
// headless over the console model: what the browser page must show for the same keys.
// Usage: compat_model_screens [--shell] < KEYS, one key text a line in hex ("20" for Space, "0d"
// for Enter, "0048" for Up). Screen 0 is the one before the first key; the last is the one after
// the last key. --shell: the closing notice as a terminal shows it, not the page.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/text_console.h"
#include "console/utf8.h"
#include "driver.h"
#include "support/scripted_device.h"

namespace {

// Each row as one JSON string of the cells' `part`.
template <typename Part>
void PrintRows(const compat::Screen& screen, const char* name, Part part) {
  std::cout << ", \"" << name << "\": [";
  for (int row = 1; row <= compat::ScreenRows; ++row) {
    std::string text;
    for (int column = 1; column <= compat::ScreenColumns; ++column) {
      const std::string piece = part(screen.At(row, column));
      text += piece == "\"" || piece == "\\" ? "\\" + piece : piece;
    }
    std::cout << (row == 1 ? "\"" : ", \"") << text << "\"";
  }
  std::cout << "]";
}

std::string Hex(int digit) { return {"0123456789abcdef"[digit]}; }

void PrintScreen(const compat::Screen& screen, bool cursorShown, bool first) {
  std::cout << (first ? "[\n" : ",\n") << "{\"cursor\": ";
  std::cout << (cursorShown ? (screen.cursorRow - 1) * compat::ScreenColumns + std::min(screen.cursorColumn, 80) - 1
                            : -1);
  PrintRows(screen, "text", [](const compat::Cell& cell) { return compat::Utf8Of(compat::GlyphOf(cell.character)); });
  PrintRows(screen, "foreground", [](const compat::Cell& cell) { return Hex(cell.TextColor()); });
  PrintRows(screen, "background", [](const compat::Cell& cell) { return Hex(cell.background); });
  PrintRows(screen, "blink", [](const compat::Cell& cell) { return Hex(cell.Blinks() ? 1 : 0); });
  std::cout << "}";
}

std::string KeyOfHex(const std::string& hex) {
  std::string key;
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
    key += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
  }
  return key;
}

}  // namespace

int main(int argc, char** argv) {
  const bool shell = argc > 1 && std::string_view(argv[1]) == "--shell";
  compat::testing::ScriptedConsole run;
  // Keys arrive one at a time, each after the program has shown its frame and waits.
  run.device.typesSlowly = true;
  bool first = true;
  run.device.onEveryWait = [&first](const compat::Screen& screen, bool cursorShown) {
    PrintScreen(screen, cursorShown, first);
    first = false;
  };
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty()) {
      run.device.Type({KeyOfHex(line)});
    }
  }
  try {
    compat::RunProgram(run.console, shell ? compat::ShellClosingLine : compat::PageClosingLine);
  } catch (const compat::testing::ScriptEnded&) {
    std::cout << "\n]\n";
    return 0;
  }
  std::fprintf(stderr, "compat_model_screens: the program ended before the script did\n");
  return 1;
}
