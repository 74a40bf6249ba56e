// Turns the bytes a terminal sends for typed keys into the console's key texts: one code page 437
// character, or character 0 and a PC scan code for keys without one. Pure: the caller feeds the
// bytes read and tells how long no byte has arrived, so that a lone Esc can be told from the start
// of an escape sequence.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace compat {

class KeyDecoder {
 public:
  // How long a lone Esc waits for the rest of a sequence before it counts as the Esc key.
  static constexpr int EscDelayMs = 25;

  void Feed(std::string_view bytes);
  // No byte has arrived for `milliseconds`: a lone Esc held that long becomes the Esc key, and an
  // unfinished sequence is dropped.
  void Idle(int milliseconds);

  [[nodiscard]] bool HasKey() const { return !keys_.empty(); }
  // The oldest decoded key; "" when there is none.
  std::string TakeKey();
  void DropKeys() { keys_.clear(); }
  // True while bytes are held that may still become a key.
  [[nodiscard]] bool Holding() const { return !held_.empty() || skipping_; }

 private:
  // Each decodes what `bytes` starts with and returns how many bytes that took, or 0 when the
  // bytes end before it can tell.
  std::size_t DecodeFront(std::string_view bytes);
  std::size_t DecodeEscape(std::string_view bytes);
  std::size_t DecodeUtf8(std::string_view bytes);
  void DecodeControlSequence(std::string_view parameters, char final);
  void DecodeSingleShift(std::string_view parameters, char final);
  void Emit(std::string key) { keys_.push_back(std::move(key)); }
  void EmitScanCode(int scanCode);
  void EmitCharacter(char32_t character);

  std::string held_;
  // Inside a sequence too long to be a key: its bytes are dropped up to its final byte.
  bool skipping_ = false;
  std::deque<std::string> keys_;
};

}  // namespace compat
