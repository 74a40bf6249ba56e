/*
 * Turns the characters of a terminal's bracketed paste into keys and queues each finished paste,
 * oldest first, for TakeEnded. Read handles one character or the end mark per call and returns how
 * many characters it used.
 */
#include "keys/bracketed_paste.h"

#include "console/cp437.h"
#include "keys/character_decoder.h"

namespace compat {

namespace {

constexpr std::u32string_view EndMark = U"\x1b[201~";

}  // namespace

std::size_t BracketedPaste::Read(std::u32string_view characters, bool& ended) {
  ended = false;
  const std::u32string_view start = characters.substr(0, EndMark.size());
  if (start == EndMark) {
    ended_.push_back(std::move(underWay_));
    underWay_ = {};
    ended = true;
    return EndMark.size();
  }
  // Returning 0 asks for more input, as with "\x1b[20", which may yet become the end mark. Empty
  // input also stops here, so front() has a character.
  if (EndMark.starts_with(start)) {
    return 0;
  }
  const char32_t character = characters.front();
  // CR, LF or both make one Enter; other control characters go.
  const bool lineFeedAfterReturn = character == '\n' && lastWasReturn_;
  lastWasReturn_ = character == '\r';
  if (character == '\r' || character == '\n') {
    if (!lineFeedAfterReturn) {
      Add("\r");
    }
  } else if (character >= ' ' && character != DeleteCode) {
    Add(KeyOfCharacter(character));
  }
  return 1;
}

void BracketedPaste::Add(std::string key) {
  if (key.empty()) {
    return;
  }
  // Keys past Limit are dropped, and cut records it.
  if (underWay_.keys.size() < Limit) {
    underWay_.keys.push_back(std::move(key));
  } else {
    underWay_.cut = true;
  }
}

PastedText BracketedPaste::TakeEnded() {
  if (ended_.empty()) {
    return {};
  }
  PastedText paste = std::move(ended_.front());
  ended_.pop_front();
  return paste;
}

}  // namespace compat
