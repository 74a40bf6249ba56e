// The screens as lines of text, for the line device: each new frame's meaningful text written
// once, in reading order, and a line being typed echoed as typed, a character taken back by
// Backspace erased. Pure: it writes nothing itself.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"
#include "console/spoken_screen.h"
#include "terminal/charset_glyphs.h"

namespace compat {

class LineWriter {
 public:
  // `utf8` when the character set of `glyphs` is UTF-8.
  LineWriter(const GlyphBytes& glyphs, bool utf8);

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

}  // namespace compat
