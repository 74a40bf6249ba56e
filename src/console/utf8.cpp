#include "console/utf8.h"

#include <array>

namespace compat {

namespace {

// Each byte after the first carries six bits, marked by its top bits 10.
constexpr int ContinuationBits = 6;
constexpr char32_t ContinuationMark = 0x80;
constexpr char32_t ContinuationMask = 0x3F;
// The first byte of a sequence of two, three and four, and the first character that needs each.
constexpr char32_t TwoByteLead = 0xC0;
constexpr char32_t ThreeByteLead = 0xE0;
constexpr char32_t FourByteLead = 0xF0;
constexpr char32_t FirstOfTwo = 0x80;
constexpr char32_t FirstOfThree = 0x800;
constexpr char32_t FirstOfFour = 0x10000;
// Leads below this would spell a character in more bytes than it needs; from the last one on, a
// character beyond Unicode.
constexpr unsigned char FirstTwoByteLead = 0xC2;
constexpr unsigned char PastLastLead = 0xF5;
// Characters no sequence may spell: the surrogates, and past the last of Unicode.
constexpr char32_t FirstSurrogate = 0xD800;
constexpr char32_t LastSurrogate = 0xDFFF;
constexpr char32_t LastCharacter = 0x10FFFF;
constexpr std::size_t LongestSequence = 4;

bool IsContinuation(unsigned char byte) { return (byte & ~ContinuationMask) == ContinuationMark; }

// Whether `character`, spelt in `length` bytes, is a character in its shortest form.
bool IsShortestForm(char32_t character, std::size_t length) {
  constexpr std::array<char32_t, LongestSequence + 1> FirstOfLength = {0, 0, FirstOfTwo, FirstOfThree, FirstOfFour};
  return character >= FirstOfLength.at(length) && character <= LastCharacter &&
         (character < FirstSurrogate || character > LastSurrogate);
}

char32_t Continuation(char32_t character, int shift) {
  return ContinuationMark | ((character >> (shift * ContinuationBits)) & ContinuationMask);
}

}  // namespace

std::string Utf8Of(char32_t character) {
  std::array<char, LongestSequence> bytes{};
  return {bytes.data(), PutUtf8(character, bytes.data())};
}

std::size_t PutUtf8(char32_t character, char* out) {
  std::size_t length = 0;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): the caller gives room for four.
  const auto put = [&](char32_t value) { out[length++] = static_cast<char>(value); };
  if (character < FirstOfTwo) {
    put(character);
  } else if (character < FirstOfThree) {
    put(TwoByteLead | (character >> ContinuationBits));
    put(Continuation(character, 0));
  } else if (character < FirstOfFour) {
    put(ThreeByteLead | (character >> (2 * ContinuationBits)));
    put(Continuation(character, 1));
    put(Continuation(character, 0));
  } else {
    put(FourByteLead | (character >> (3 * ContinuationBits)));
    put(Continuation(character, 2));
    put(Continuation(character, 1));
    put(Continuation(character, 0));
  }
  return length;
}

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < FirstOfTwo) {
    return 1;
  }
  if (lead < FirstTwoByteLead) {
    return 0;
  }
  if (lead < ThreeByteLead) {
    return 2;
  }
  if (lead < FourByteLead) {
    return 3;
  }
  return lead < PastLastLead ? 4 : 0;
}

std::u32string CharactersOf(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) {
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text.front()));
    if (length == 0 || length > text.size()) {
      text.remove_prefix(1);
      continue;
    }
    // The lead's own bits are those below its marker: 7 for one byte, 5, 4 or 3 for more.
    constexpr unsigned char OneByteBits = 0x7F;
    char32_t character = static_cast<unsigned char>(text.front()) & (OneByteBits >> (length == 1 ? 0 : length));
    bool whole = true;
    for (std::size_t index = 1; index < length; ++index) {
      const auto byte = static_cast<unsigned char>(text.at(index));
      whole = whole && IsContinuation(byte);
      character = character << ContinuationBits | (byte & ContinuationMask);
    }
    whole = whole && IsShortestForm(character, length);
    text.remove_prefix(whole ? length : 1);
    if (whole) {
      characters += character;
    }
  }
  return characters;
}

std::size_t UnfinishedTailLength(std::string_view text) {
  for (std::size_t back = 1; back < LongestSequence && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text.at(text.size() - back));
    if (!IsContinuation(byte)) {
      return Utf8SequenceLength(byte) > back ? back : 0;
    }
  }
  return 0;
}

bool IsUtf8Charset(std::string_view charset) { return charset == "UTF-8"; }

}  // namespace compat
