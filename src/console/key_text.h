// Key texts as the console hands them out (one code page 437 character, or character 0 and a PC
// scan code), and the few ways the screens read them: a key's numeric value, a letter in either
// case, and ASCII upper-casing.
#pragma once

#include <string>
#include <string_view>

namespace compat {

// Key texts of keys that have a character.
inline constexpr std::string_view EnterKey = "\r";
inline constexpr std::string_view BackspaceKey = "\b";
inline constexpr std::string_view SpaceKey = " ";

// The decimal number a key text begins with, after leading blanks, tabs and line feeds; 0 when it
// begins with no digit. A long run of digits stops growing past 100, so no text overflows it.
inline int NumericValue(std::string_view text) {
  constexpr int Largest = 100;
  constexpr int Base = 10;
  std::size_t position = text.find_first_not_of(" \t\n");
  int value = 0;
  for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
    value = value < Largest ? value * Base + (text[position] - '0') : Largest;
  }
  return value;
}

// Only a to z change: bytes above 127 are code page 437 letters and keep their case.
inline std::string AsciiUpperCase(std::string_view text) {
  std::string capitals(text);
  for (char& character : capitals) {
    if (character >= 'a' && character <= 'z') {
      character = static_cast<char>(character - 'a' + 'A');
    }
  }
  return capitals;
}

// True when `key` is the letter `capital` typed in either case.
inline bool IsLetterKey(std::string_view key, char capital) {
  return key.size() == 1 && AsciiUpperCase(key).front() == capital;
}

}  // namespace compat
