// The browser's key events as the console's key texts. An event is the KeyboardEvent's `key` name
// with the modifiers held; it is put into the bytes a terminal sends for that key and read back
// by the key decoder the terminal reads with, so that both give the same key text. Pure: no I/O.
#pragma once

#include <string>
#include <string_view>

#include "keys/key_decoder.h"
#include "keys/key_sequences.h"

namespace compat {

// The bytes a terminal sends for the key named `key` ("a", "é", "Enter", "F5", "ArrowUp", ...);
// "" for keys a terminal does not send (Shift alone, "Unidentified", "Dead", ...).
std::string TerminalBytesOf(std::string_view key, int modifiers);  // modifiers: KeyModifier bits

class BrowserKeyboard {
 public:
  void Press(std::string_view key, int modifiers);
  [[nodiscard]] bool HasKey() const { return decoder_.HasKey(); }
  // The oldest key text not yet taken; "" when there is none.
  std::string TakeKey() { return decoder_.TakeKey(); }

 private:
  KeyDecoder decoder_;
};

}  // namespace compat
