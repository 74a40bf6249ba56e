// Turns the bytes a terminal sends for typed keys into the console's key texts: one code page 437
// character, a control code 1 to 26 for Ctrl with a letter, or character 0 and a PC scan code for
// keys without a character. The bytes are characters of a given character set (the locale's),
// decoded through iconv. Touches nothing else: the caller feeds the bytes read and tells how long
// no byte has arrived, so that a lone Esc can be told from the start of an escape sequence and a
// paste whose end mark never comes stops taking the keys after it.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "keys/bracketed_paste.h"
#include "keys/character_decoder.h"
#include "keys/escape_sequences.h"

namespace compat {

// Where a paste came among the keys, as a terminal marks one (bracketed paste): not a key, but the
// place of the text that TakePaste gives.
inline constexpr std::string_view PasteMark{"\0\xFF", 2};

class KeyDecoder {
 public:
  // Of a longer paste, only this many characters are kept.
  static constexpr std::size_t PasteLimit = BracketedPaste::Limit;

  // How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
  static constexpr int EscDelayMs = 25;

  // `charset` as iconv names it ("UTF-8", "ISO-8859-1"); one it does not know decodes ASCII only.
  explicit KeyDecoder(const std::string& charset = "UTF-8");

  void Feed(std::string_view bytes);
  // No byte has arrived for `milliseconds`: once that is GiveUpDelayMs, a lone Esc becomes the Esc
  // key, and an unfinished sequence or paste is dropped.
  void Idle(int milliseconds);
  // How long no byte may come before what is held is given up: the Esc delay, or a paste's
  // longer one while a paste is under way.
  [[nodiscard]] int GiveUpDelayMs() const {
    return reading_ == Reading::Paste ? BracketedPaste::GiveUpDelayMs : EscDelayMs;
  }

  [[nodiscard]] bool HasKey() const { return !keys_.empty(); }
  // The oldest decoded key; "" when there is none.
  std::string TakeKey();
  void DropKeys() {
    keys_.clear();
    paste_.DropEnded();
  }
  // The text of the oldest paste whose mark TakeKey gave, as key texts, a line break as Enter, and
  // whether more of it came than PasteLimit.
  using Paste = PastedText;
  Paste TakePaste() { return paste_.TakeEnded(); }
  // True while bytes are held that may still become a key, or a string, an overlong sequence or a
  // paste is being read.
  [[nodiscard]] bool Holding() const { return characters_.Holding() || !held_.empty() || reading_ != Reading::Keys; }

 private:
  void Hold(char32_t character);
  // Decodes what `characters` starts with and returns how many characters that took, or 0 when
  // they end before it can tell.
  std::size_t DecodeFront(std::u32string_view characters);
  void Emit(std::string key) {
    if (!key.empty()) {
      keys_.push_back(std::move(key));
    }
  }

  CharacterDecoder characters_;
  std::u32string held_;
  Reading reading_ = Reading::Keys;
  std::deque<std::string> keys_;
  BracketedPaste paste_;
};

}  // namespace compat
