// The browser page as a console device: frames go to the page's grid of cells and what is new on
// them to its live region, keys come from its key events, touch keys and pastes. Only this device
// and web_main.cpp call into the page.
#pragma once

#include <string>
#include <vector>

#include "console/console_device.h"
#include "console/screen.h"
#include "console/spoken_screen.h"
#include "web/browser_keyboard.h"

namespace compat {

class WebDevice final : public ConsoleDevice {
 public:
  WebDevice();

  void Show(const Screen& screen, bool cursorVisible) override;
  bool KeyWaiting() override;
  std::string ReadKey(bool wait) override;
  void Beep() override;

  // The page says the program has ended, with the last frame still on view; returns when the
  // user asks to start again.
  void WaitForRestart();

 private:
  // Moves the key events the page has queued into the keyboard.
  void TakeEvents();
  // Hands the lines to the page's live region as one text, a line end between two.
  static void Tell(const std::vector<std::string>& lines);

  BrowserKeyboard keyboard_;
  SpokenFrames spoken_;
  Screen shown_;
  bool painted_ = false;
};

}  // namespace compat
