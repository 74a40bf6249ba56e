// The text of a bracketed paste, which a terminal sends between ESC [ 200 ~ and ESC [ 201 ~: each
// character a key text, a line break of any kind as Enter, no sequence inside read as a key. Keeps
// the paste under way and those ended, oldest first. Pure.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace compat {

// The text of one paste as key texts, and whether more of it came than the limit.
struct PastedText {
  std::vector<std::string> keys;
  bool cut = false;
};

class BracketedPaste {
 public:
  // Of a longer paste, only this many characters are kept.
  static constexpr std::size_t Limit = 4096;

  // A terminal writes a paste at once, and a link (ssh, mosh) holds its parts back by a round
  // trip or a lost packet's resend, a few hundred milliseconds at worst: a second with no byte
  // cuts no real paste, and gives the keyboard back before a user takes the program for deaf.
  static constexpr int GiveUpDelayMs = 1000;

  void Start() {
    underWay_ = {};
    lastWasReturn_ = false;
  }
  // Takes the text at the front of `characters`; returns how many it took, 0 when they may be the
  // start of the end mark. `ended` tells whether they held the end mark.
  std::size_t Read(std::u32string_view characters, bool& ended);
  // The oldest paste ended, or an empty one.
  PastedText TakeEnded();
  void DropEnded() { ended_.clear(); }

 private:
  void Add(std::string key);

  PastedText underWay_;
  bool lastWasReturn_ = false;
  std::deque<PastedText> ended_;
};

}  // namespace compat
