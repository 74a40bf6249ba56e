// UTF-8, as terminals and the browser page take text and give it back. Pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace compat {

// The UTF-8 bytes of a Unicode character.
std::string Utf8Of(char32_t character);
// The same bytes put at `out`, which has room for four; returns how many.
std::size_t PutUtf8(char32_t character, char* out);

// How many bytes the UTF-8 sequence that starts with `lead` takes, 1 to 4; 0 for a byte that
// starts none (a continuation byte, or C0, C1 and F5 to FF, which no character starts with).
std::size_t Utf8SequenceLength(unsigned char lead);

// The characters of UTF-8 `text`; a sequence that is not whole or not UTF-8 (an overlong form, a
// surrogate, past U+10FFFF) is left out.
std::u32string CharactersOf(std::string_view text);

// How many bytes at the end of `text`, 0 to 3, start a sequence whose other bytes have not come.
std::size_t UnfinishedTailLength(std::string_view text);

// Whether the character set `charset`, as the locale and iconv name it, is UTF-8.
bool IsUtf8Charset(std::string_view charset);

}  // namespace compat
