// The terminal as a screen: each frame written with the strings of the terminal's entry
// (FrameWriter) at the window's size, blinking the terminal cannot do done by the program
// (ProgramBlink), and a notice in place of the screen while the window is too small for it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "console/pc_colors.h"
#include "terminal/frame_writer.h"
#include "terminal/program_blink.h"
#include "terminal/terminal.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_session.h"

namespace compat {

struct WindowSize {
  int rows = 0;
  int columns = 0;
};

class ScreenDevice final : public Terminal {
 public:
  explicit ScreenDevice(Palette palette);

  void Show(const Screen& screen, bool cursorVisible) override;
  bool KeyWaiting() override { return session_.KeyWaiting(); }
  std::string ReadKey(bool wait) override;
  void Beep() override { session_.Beep(); }
  void Close(const Screen& finalScreen) override;

 private:
  void Paint(const Screen& screen);
  void DrawAgain();
  void Blink();
  [[nodiscard]] std::optional<std::chrono::milliseconds> UntilBlink() const;
  void UpdateSize();

  TerminalSession session_;  // first: made first, gone last
  std::unique_ptr<TerminalCodes> codes_;
  FrameWriter writer_;
  ProgramBlink blink_;
  bool cursorVisible_ = false;
  bool tooSmall_ = false;  // the window is below 80x25 and shows the notice instead
  WindowSize window_ = {ScreenRows, ScreenColumns};
};

}  // namespace compat
