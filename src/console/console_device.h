// What the text console needs from the outside world: a place to show the screen and a keyboard.
// The program uses the terminal; tests use a scripted keyboard with a memory screen.
#pragma once

#include <string>

#include "console/screen.h"

namespace compat {

// Thrown by a device whose terminal is gone (its input ended without a hang-up signal); caught
// by the program's entry, which returns exitStatus. Signals end the program without it.
struct ConsoleClosed {
  int exitStatus;
};

class ConsoleDevice {
 public:
  ConsoleDevice() = default;
  ConsoleDevice(const ConsoleDevice&) = delete;
  ConsoleDevice& operator=(const ConsoleDevice&) = delete;
  ConsoleDevice(ConsoleDevice&&) = delete;
  ConsoleDevice& operator=(ConsoleDevice&&) = delete;
  virtual ~ConsoleDevice() = default;

  // Makes `screen` the visible frame; the text cursor is shown only when cursorVisible.
  virtual void Show(const Screen& screen, bool cursorVisible) = 0;
  // True when a key can be read without waiting.
  virtual bool KeyWaiting() = 0;
  // The next key text ("" when none is waiting and wait is false). With wait, blocks until a key
  // arrives. A key text is one code page 437 character, or character 0 and a PC scan code.
  virtual std::string ReadKey(bool wait) = 0;
  virtual void Beep() = 0;
};

}  // namespace compat
