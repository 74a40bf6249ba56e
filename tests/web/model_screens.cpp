// Prints, as JSON, the screens the program shows while it waits for each key of a script, run
// headless over the console model: what the browser page must show for the same keys.
// Usage: compat_model_screens < KEYS, one key text a line in hex ("20" for Space, "0d" for
// Enter, "0048" for Up). Screen 0 is the one before the first key; the last is the one after the
// last key.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "console/console_device.h"
#include "console/cp437.h"
#include "console/text_console.h"
#include "driver.h"

namespace {

struct ScriptDone {};

// Keys arrive one at a time, each after the program has shown its frame and waits.
class OneKeyAtATime final : public compat::ConsoleDevice {
 public:
  explicit OneKeyAtATime(std::vector<std::string> keys) : keys_(std::move(keys)) {}

  void Show(const compat::Screen& screen, bool cursorVisible) override {
    shown_ = screen;
    cursorShown_ = cursorVisible;
  }
  bool KeyWaiting() override { return false; }
  std::string ReadKey(bool wait) override {
    if (!wait) {
      return "";
    }
    PrintScreen();
    if (next_ == keys_.size()) {
      throw ScriptDone{};
    }
    return keys_.at(next_++);
  }
  void Beep() override {}

 private:
  void PrintScreen() {
    std::cout << (next_ == 0 ? "[\n" : ",\n") << "{\"cursor\": ";
    std::cout << (cursorShown_ ? (shown_.cursorRow - 1) * compat::ScreenColumns + std::min(shown_.cursorColumn, 80) - 1
                               : -1);
    PrintRows("text", [](const compat::Cell& cell) { return compat::Utf8Of(compat::GlyphOf(cell.character)); });
    PrintRows("foreground", [](const compat::Cell& cell) { return Hex(cell.foreground & 15); });
    PrintRows("background", [](const compat::Cell& cell) { return Hex(cell.background & 7); });
    PrintRows("blink", [](const compat::Cell& cell) { return Hex((cell.foreground & compat::BlinkBit) != 0 ? 1 : 0); });
    std::cout << "}";
  }

  static std::string Hex(int digit) { return {"0123456789abcdef"[digit]}; }

  // Each row as one JSON string of the cells' `part`.
  template <typename Part>
  void PrintRows(const char* name, Part part) {
    std::cout << ", \"" << name << "\": [";
    for (int row = 1; row <= compat::ScreenRows; ++row) {
      std::string text;
      for (int column = 1; column <= compat::ScreenColumns; ++column) {
        const std::string piece = part(shown_.At(row, column));
        text += piece == "\"" || piece == "\\" ? "\\" + piece : piece;
      }
      std::cout << (row == 1 ? "\"" : ", \"") << text << "\"";
    }
    std::cout << "]";
  }

  std::vector<std::string> keys_;
  std::size_t next_ = 0;
  compat::Screen shown_;
  bool cursorShown_ = false;
};

std::string KeyOfHex(const std::string& hex) {
  std::string key;
  for (std::size_t at = 0; at + 1 < hex.size(); at += 2) {
    key += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
  }
  return key;
}

}  // namespace

int main() {
  std::vector<std::string> keys;
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty()) {
      keys.push_back(KeyOfHex(line));
    }
  }
  OneKeyAtATime device(std::move(keys));
  compat::TextConsole console(device);
  try {
    compat::RunProgram(console);
  } catch (const ScriptDone&) {
    std::cout << "\n]\n";
    return 0;
  }
  std::fprintf(stderr, "compat_model_screens: the program ended before the script did\n");
  return 1;
}
