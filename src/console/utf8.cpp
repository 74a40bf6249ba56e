#include "console/utf8.h"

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

char32_t Continuation(char32_t character, int shift) {
  return ContinuationMark | ((character >> (shift * ContinuationBits)) & ContinuationMask);
}

}  // namespace

std::string Utf8Of(char32_t character) {
  std::string bytes;
  const auto put = [&bytes](char32_t value) { bytes += static_cast<char>(value); };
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
  return bytes;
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

}  // namespace compat
