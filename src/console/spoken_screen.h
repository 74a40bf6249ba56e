// The screen as it is told to someone who does not see it: each row's meaningful text as it is
// heard, and of each new frame the lines that are new on it. Pure: the browser page hands the
// lines to a screen reader, and a line mode for terminals would write them.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"

namespace compat {

// The text of `row` (1..25) in UTF-8 as it is heard: frames, arrows and symbol glyphs left out,
// blanks run together and trimmed, an "=" standing alone said "equals" and the "%" after a figure
// "percent" (a screen reader's speech leaves such signs unsaid). "" for a row with nothing to read.
std::string SpokenRow(const Screen& screen, int row);

// What is told of the frames a device shows, one after the other. A frame is told from the first
// row that changed on it, so that a new question leaves out the header it shares with the last
// one but none of its answers; a frame whose changed rows hold nothing to read (a prompt drawn
// again) is told whole; the echo of a line being typed is not told.
class SpokenFrames {
 public:
  // The lines to tell for `screen`, shown next with the cursor visible or not; none when nothing
  // new is on it.
  std::vector<std::string> Next(const Screen& screen, bool cursorVisible);
  // The program has taken Enter since the last frame: a change on the cursor's row answers it and
  // is no echo.
  void LineEnded() { lineEnded_ = true; }

 private:
  Screen told_;
  bool cursorShown_ = false;
  bool lineEnded_ = false;
};

}  // namespace compat
