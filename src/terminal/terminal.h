// The real terminal behind the console: the device that ties together the terminal's signals,
// its output (the Screen through ncursesw) and its input (the bytes typed, as key texts), and
// owns the terminal's modes from start to hand-back.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "console/console_device.h"
#include "console/pc_colors.h"

namespace compat {

// Thrown by Terminal::Open: why the terminal cannot be used, in one line.
struct TerminalUnusable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Terminal final : public ConsoleDevice {
 public:
  // The terminal, driven with `palette` and with `mainLook` (the look most frames are drawn in)
  // the cheapest to show; throws TerminalUnusable.
  static std::unique_ptr<Terminal> Open(Palette palette, Look mainLook);
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  Terminal(Terminal&&) = delete;
  Terminal& operator=(Terminal&&) = delete;
  ~Terminal() override;

  void Show(const Screen& screen, bool cursorVisible) override;
  bool KeyWaiting() override;
  std::string ReadKey(bool wait) override;
  void Beep() override;

  // Hands the terminal back to the shell with `finalScreen` left visible on the normal screen.
  void Close(const Screen& finalScreen);

 private:
  struct State;
  explicit Terminal(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace compat
