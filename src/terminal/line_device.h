// The terminal used without cursor moves (a screen reader, a braille display, an editor's shell,
// a terminal that cannot place the cursor): each screen's text written as lines (LineWriter), a
// line being typed echoed key by key.
#pragma once

#include <string>

#include "terminal/line_writer.h"
#include "terminal/terminal.h"
#include "terminal/terminal_session.h"

namespace compat {

class LineDevice final : public Terminal {
 public:
  LineDevice();

  void Show(const Screen& screen, bool cursorVisible) override;
  bool KeyWaiting() override;
  std::string ReadKey(bool wait) override;
  void Beep() override { session_.Beep(); }
  void Close(const Screen& finalScreen) override;

 private:
  TerminalSession session_;  // first: made first, gone last
  LineWriter lines_;
  bool cursorVisible_ = false;
};

}  // namespace compat
