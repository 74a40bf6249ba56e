#include "screen_changes.h"

#include <deque>
#include <string>
#include <vector>

#include "compat.h"
#include "console/console_device.h"

namespace compat::bench {

namespace {

// Shows a frame at every wait, as the terminal does when nobody types ahead.
class RecordingDevice final : public ConsoleDevice {
 public:
  explicit RecordingDevice(const std::string& keys) : keys_(keys.begin(), keys.end()) {}
  void Show(const Screen& screen, bool /*cursorVisible*/) override { frames.push_back(screen); }
  bool KeyWaiting() override { return false; }
  std::string ReadKey(bool /*wait*/) override {
    if (keys_.empty()) {
      throw ConsoleClosed{0};
    }
    const char key = keys_.front();
    keys_.pop_front();
    return {key};
  }
  void Beep() override {}

  std::vector<Screen> frames;

 private:
  std::deque<char> keys_;
};

int ChangedCells(const Screen& before, const Screen& after) {
  int changed = 0;
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      changed += before.At(row, column) == after.At(row, column) ? 0 : 1;
    }
  }
  return changed;
}

}  // namespace

ScreenChanges QuestionScreenChanges() {
  // Title, instructions, two names, the intro, then the first subject's 25 answers.
  std::string keys = "  jane doe\rjohn doe\r ";
  for (int question = 1; question <= 25; ++question) {
    keys += static_cast<char>('1' + (question * 2) % 5);
  }
  RecordingDevice device(keys);
  TextConsole console(device);
  try {
    RunProgram(console);
  } catch (const ConsoleClosed&) {
  }
  // The frames of questions 1 to 25 are the 25 before the last (the subject's closing screen).
  const std::size_t last = device.frames.size() - 1;
  const std::size_t first = last - 25;
  long long changed = 0;
  for (std::size_t frame = first + 1; frame < last; ++frame) {
    changed += ChangedCells(device.frames[frame - 1], device.frames[frame]);
  }
  return ScreenChanges{static_cast<double>(changed) / 24.0};
}

}  // namespace compat::bench
