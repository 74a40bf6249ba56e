// What a terminal sends after Esc, read from decoded characters: the keys of control sequences
// (ESC [) and single shifts (ESC O) by the table of key sequences, Alt with a letter, and the
// control strings (titles, device control strings, ...) and reports that are no key. 8-bit
// introducers arrive here already as Esc and their 7-bit character. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace compat {

inline constexpr char32_t EscCharacter = 0x1B;

// How the characters after a read are taken.
enum class Reading {
  Keys,              // as keys
  OverlongSequence,  // dropped up to a final character: a sequence too long to be a key
  ControlString,     // dropped up to BEL or ST
  Paste,             // as the text of a bracketed paste, up to its end mark
};

struct EscapeRead {
  std::size_t used = 0;  // characters taken; 0 when they end before it can be told
  std::string key;       // the key they make; "" for none
  Reading next = Reading::Keys;
};

// Reads what `characters`, which start with Esc, begin with.
EscapeRead ReadEscape(std::u32string_view characters);
// Reads on inside a control string: its text goes, BEL or ST ends it, another Esc ends it and
// begins a key.
EscapeRead ReadInString(std::u32string_view characters);
// Reads on inside an overlong sequence: its parameters and intermediates go, its final character
// ends it. Takes none when the front character ends it by being no part of a sequence: that
// character is then read as it stands.
EscapeRead ReadInOverlongSequence(std::u32string_view characters);

}  // namespace compat
