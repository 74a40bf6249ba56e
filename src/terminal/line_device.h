// The terminal without cursor moves (a screen reader, a braille display, an editor's shell, a
// terminal that cannot place the cursor): each screen's text as lines.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"
#include "console/spoken_screen.h"
#include "terminal/terminal.h"
#include "terminal/terminal_session.h"

namespace compat {

// Each new frame's meaningful text once, in reading order, and a line being typed echoed as
// typed, Backspace erasing. Pure: it writes nothing itself.
class LineWriter {
 public:
  // For `charset` as iconv names it.
  explicit LineWriter(const std::string& charset);

  [[nodiscard]] std::string Frame(const Screen& screen, bool cursorVisible);
  // The program has taken Enter.
  void LineEnded() { spoken_.LineEnded(); }
  // The bytes that end the last line.
  [[nodiscard]] std::string Close();

 private:
  [[nodiscard]] std::string InCharset(const std::string& utf8) const;
  [[nodiscard]] std::string Echo(const Screen& screen);

  SpokenFrames spoken_;
  std::vector<std::string> glyphs_;  // by code page 437 code
  bool utf8_;
  bool lineOpen_ = false;           // the last bytes did not end their line
  int typedRow_ = 0;                // the row of the line being typed, 0 when none
  int typedFrom_ = 1;               // its first column
  std::vector<std::string> typed_;  // the characters echoed of it, each as it went out
};

// LineWriter's lines on the terminal.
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
