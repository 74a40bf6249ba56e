// Turns the bytes a terminal sends for typed keys into the console's key texts: one code page 437
// character, a control code 1 to 26 for Ctrl with a letter, or character 0 and a PC scan code for
// keys without a character. The bytes are characters of a given character set (the locale's),
// decoded through iconv. Touches nothing else: the caller feeds the bytes read and tells how long
// no byte has arrived, so that a lone Esc can be told from the start of an escape sequence.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "keys/character_decoder.h"

namespace compat {

// Where a paste came among the keys, as a terminal marks one (bracketed paste): not a key, but the
// place of the text that TakePaste gives.
inline constexpr std::string_view PasteMark{"\0\xFF", 2};

class KeyDecoder {
 public:
  // Of a longer paste, only this many characters are kept.
  static constexpr std::size_t PasteLimit = 4096;

  // How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
  static constexpr int EscDelayMs = 25;

  // `charset` as iconv names it ("UTF-8", "ISO-8859-1"); one it does not know decodes ASCII only.
  explicit KeyDecoder(const std::string& charset = "UTF-8");

  void Feed(std::string_view bytes);
  // No byte has arrived for `milliseconds`: a lone Esc held that long becomes the Esc key, and an
  // unfinished sequence is dropped.
  void Idle(int milliseconds);

  [[nodiscard]] bool HasKey() const { return !keys_.empty(); }
  // The oldest decoded key; "" when there is none.
  std::string TakeKey();
  void DropKeys() {
    keys_.clear();
    pastes_.clear();
  }
  // The text of the oldest paste whose mark TakeKey gave, as key texts, a line break as Enter, and
  // whether more of it came than PasteLimit.
  struct Paste {
    std::vector<std::string> keys;
    bool cut = false;
  };
  Paste TakePaste();
  // True while bytes are held that may still become a key, or a string is being skipped.
  [[nodiscard]] bool Holding() const { return characters_.Holding() || !held_.empty() || skipping_ || inString_; }

 private:
  void Hold(char32_t character);
  // Each decodes what `characters` starts with and returns how many characters that took, or 0
  // when they end before it can tell.
  std::size_t DecodeFront(std::u32string_view characters);
  std::size_t DecodeEscape(std::u32string_view characters);
  std::size_t SkipString(std::u32string_view characters);
  std::size_t DecodePasted(std::u32string_view characters);
  void DecodeControlSequence(std::u32string_view parameters, char32_t final);
  void DecodeSingleShift(std::u32string_view parameters, char32_t final);
  // The key of the table's row for `bytes`, with xterm's `modifier`; nothing for bytes no key sends.
  void EmitSequence(std::string_view bytes, int modifier);
  void Emit(std::string key) { keys_.push_back(std::move(key)); }
  void EmitScanCode(int scanCode);
  void EmitCharacter(char32_t character);
  // The key text of a typed character; "" for one code page 437 lacks.
  [[nodiscard]] static std::string KeyOfCharacter(char32_t character);

  CharacterDecoder characters_;
  std::u32string held_;
  // Inside a sequence too long to be a key: its characters are dropped up to its final one.
  bool skipping_ = false;
  // Inside a control string (a title, a device control string, ...): dropped up to BEL or ST.
  bool inString_ = false;
  std::deque<std::string> keys_;
  bool pasting_ = false;  // between the marks of a paste's start and end
  bool lastPastedReturn_ = false;
  Paste pasted_;              // what has come of the paste under way
  std::deque<Paste> pastes_;  // those ended, whose marks are among the keys
};

}  // namespace compat
