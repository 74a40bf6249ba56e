// What goes to the terminal of the bytes curses writes for a frame. Curses sets the attributes
// again wherever it thinks them lost (at the end of every frame it returns to its default look,
// at the start of the next it leaves it again), and it never repeats a character beyond Latin-1
// with the terminal's repeat. The filter holds attribute changes back until a character or an
// erase needs them, then sends the shortest tail of them that leaves the terminal as curses
// believes it, or nothing when the terminal already is; and a run of one character repeated goes
// out as the character and the terminal's repeat, where that is shorter. Pure: no curses.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/output_sequences.h"

namespace compat {

class OutputFilter {
 public:
  // `repeatAfter(count)`: the bytes that follow a character to show it `count` times in all
  // (terminfo rep without its first character), or "" where the terminal cannot repeat.
  // `repeatWide`: whether a character of more than one byte may be repeated so.
  OutputFilter(std::function<std::string(int)> repeatAfter, bool utf8, bool repeatWide);

  // The bytes to write now for `bytes` from curses.
  [[nodiscard]] std::string Pass(std::string_view bytes);
  // The attribute changes still held back: written before curses lets go of the terminal, so
  // that it is left as curses believes.
  [[nodiscard]] std::string Release();
  // Something else wrote to the terminal: what it has in force is no longer known.
  void Forget();
  // The window's width, for repeats kept within a row.
  void SetColumns(int columns) { columns_ = columns; }

 private:
  void Hold(std::string_view sequence);
  void SendHeld(std::string& out);
  void EndRun(std::string& out);
  void Character(std::string_view character, std::string& out);
  void Other(std::string_view bytes, std::string& out);
  void Moved(std::string_view move);
  [[nodiscard]] std::size_t SequenceLength(std::string_view bytes) const;

  std::function<std::string(int)> repeatAfter_;
  bool utf8_;
  bool repeatWide_;
  Rendition terminal_;  // what the terminal has in force
  Rendition wanted_;    // what curses believes in force
  std::vector<std::string> held_;
  bool changedUnknown_ = false;  // a held change applied to graphics not known
  std::string run_;              // the character of the run being gathered
  int runLength_ = 0;
  int runStart_ = -1;  // its first column, -1 when not known
  int column_ = -1;    // the cursor's column (from 0), -1 when not known
  int columns_ = 0;
  std::string partial_;  // an incomplete sequence at the end of the last bytes
};

}  // namespace compat
