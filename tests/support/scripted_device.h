// A keyboard that types a fixed script and a memory screen that keeps the frames shown: the
// device every headless test, fuzzer, the browser tests' model and the benchmark drive the
// program through.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/console_device.h"
#include "console/screen.h"
#include "console/text_console.h"

namespace compat::testing {

// Thrown when the program waits for a key after the script has run out.
struct ScriptEnded {};

inline std::string ExtendedKey(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

class ScriptedDevice final : public ConsoleDevice {
 public:
  void Type(std::initializer_list<std::string> keys) { keys_.insert(keys_.end(), keys); }
  // Each character of `text` as one key.
  void TypeText(const std::string& text) {
    for (const char character : text) {
      keys_.emplace_back(1, character);
    }
  }

  // Runs when the program waits with no key left, on the frame it shows; it may type more keys.
  // Checks run in the order they were given, one a wait.
  void WhenWaiting(std::function<void(const Screen&)> check) { checks_.push_back(std::move(check)); }

  void Show(const Screen& screen, bool cursorVisible) override {
    frames.push_back(screen);
    cursorShown = cursorVisible;
  }
  bool KeyWaiting() override { return !typesSlowly && !keys_.empty(); }
  std::string ReadKey(bool wait) override {
    if (wait && onEveryWait && !frames.empty()) {
      onEveryWait(frames.back(), cursorShown);
    }
    if (keys_.empty() && wait && !checks_.empty() && !frames.empty()) {
      const auto check = std::move(checks_.front());
      checks_.pop_front();
      check(frames.back());
    }
    if (keys_.empty()) {
      if (wait) {
        throw ScriptEnded{};
      }
      return "";
    }
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void Beep() override { ++beeps; }

  [[nodiscard]] std::size_t KeysLeft() const { return keys_.size(); }

  // Keys then seem to arrive one at a time: the console shows a frame before every read.
  bool typesSlowly = false;
  // Runs at every wait for a key, before the key is read, on the frame shown and whether the
  // cursor shows on it.
  std::function<void(const Screen&, bool)> onEveryWait;
  std::vector<Screen> frames;
  bool cursorShown = false;
  int beeps = 0;

 private:
  std::deque<std::string> keys_;
  std::deque<std::function<void(const Screen&)>> checks_;
};

// A console over a scripted keyboard, ready for a test to type into and read back.
struct ScriptedConsole {
  ScriptedDevice device;
  TextConsole console{device};
  [[nodiscard]] const Screen& screen() const { return console.View(); }
};

}  // namespace compat::testing
