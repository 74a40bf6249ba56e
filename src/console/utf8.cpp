/*
 * Encodes a code point as UTF-8 and tells a sequence's length from its lead byte.
 */
#include "console/utf8.h"

namespace compat {

std::string Utf8Of(char32_t character) {
  std::string bytes;
  const auto put = [&bytes](char32_t value) { bytes += static_cast<char>(value); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | (character >> 6));
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    // U+2500 gives E2 94 80: the top four bits, then six and six.
    put(0xE0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3F));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  }
  return bytes;
}

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) {
    return 1;
  }
  // Continuation bytes, and C0 and C1, which could only begin overlong forms, start no sequence.
  if (lead < 0xC2) {
    return 0;
  }
  if (lead < 0xE0) {
    return 2;
  }
  if (lead < 0xF0) {
    return 3;
  }
  // F5 and above would pass U+10FFFF.
  return lead < 0xF5 ? 4 : 0;
}

}  // namespace compat
