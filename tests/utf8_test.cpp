/*
 * Checks the UTF-8 helpers against tables of cases: encoding a character, reading a sequence's
 * length from its first byte, decoding a text and measuring an incomplete sequence at its end. The
 * EXPECT checks let later cases run after one fails.
 */
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace compat {
namespace {

TEST(Utf8, Utf8OfEncodesEachLength) {
  EXPECT_EQ(Utf8Of(U'A'), "A");
  EXPECT_EQ(Utf8Of(U'\u00E9'), "\xC3\xA9");
  EXPECT_EQ(Utf8Of(U'\u2550'), "\xE2\x95\x90");
  EXPECT_EQ(Utf8Of(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

// Both ends belong to the range; the ranges in the table together cover all 256 byte values
// without a gap.
struct LengthCase {
  unsigned char first;
  unsigned char last;
  std::size_t length;
};

TEST(Utf8, SequenceLengthComesFromTheFirstByteAndIsZeroForBytesThatStartNone) {
  const LengthCase cases[] = {
      {0x00, 0x7F, 1},  // ASCII
      {0x80, 0xBF, 0},  // continuation bytes
      {0xC0, 0xC1, 0},  // only overlong forms of ASCII start with these
      {0xC2, 0xDF, 2}, {0xE0, 0xEF, 3}, {0xF0, 0xF4, 4}, {0xF5, 0xFF, 0},  // past U+10FFFF, or no UTF-8 at all
  };
  for (const LengthCase& c : cases) {
    // An int counter can pass 0xFF and end the loop; an unsigned char would wrap to 0 and never
    // exceed last.
    for (int lead = c.first; lead <= c.last; ++lead) {
      EXPECT_EQ(Utf8SequenceLength(static_cast<unsigned char>(lead)), c.length) << "first byte " << lead;
    }
  }
}

struct TextCase {
  const char* name;
  std::string_view bytes;
  std::u32string characters;
};

// Malformed bytes vanish without a replacement character: once E2 is dropped, 95 is a lone
// continuation byte and goes too, leaving z.
TEST(Utf8, CharactersOfKeepsWholeSequencesInTheirShortestFormOnly) {
  const TextCase cases[] = {
      {"each length", "A\xC3\xA9\xE2\x95\x90\xF0\x9F\x98\x80", U"A\u00E9\u2550\U0001F600"},
      {"a cut sequence drops its lead alone", "\xE2\x95z", U"z"},
      {"a lone continuation byte", "\x80z", U"z"},
      {"an overlong slash", "\xC0\xAFz", U"z"},
      {"an overlong three bytes", "\xE0\x80\xAFz", U"z"},
      {"a surrogate", "\xED\xA0\x80z", U"z"},
      {"past U+10FFFF", "\xF4\x90\x80\x80z", U"z"},
      {"the last character", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(CharactersOf(c.bytes), c.characters) << c.name;
  }
}

struct TailCase {
  std::string_view bytes;
  std::size_t unfinished;
};

// Counts the bytes already there, not those still to come: E2 95 gives 2, though one byte is
// missing.
TEST(Utf8, UnfinishedTailIsTheStartOfASequenceStillShort) {
  const TailCase cases[] = {
      {"", 0},
      {"A", 0},
      {"\xC3", 1},
      {"A\xC3", 1},
      {"\xC3\xA9", 0},
      {"\xE2\x95", 2},
      {"\xE2", 1},
      {"\xF0\x9F\x98", 3},
      {"\xF0\x9F\x98\x80", 0},
      {"\x80", 0},
      {"\xFF", 0},  // no sequence starts with these: nothing to wait for
  };
  for (const TailCase& c : cases) {
    EXPECT_EQ(UnfinishedTailLength(c.bytes), c.unfinished) << testing::PrintToString(std::string(c.bytes));
  }
}

}  // namespace
}  // namespace compat
