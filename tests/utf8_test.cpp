#include "console/utf8.h"

#include <gtest/gtest.h>

namespace compat {
namespace {

TEST(Utf8, Utf8OfEncodesEachLength) {
  EXPECT_EQ(Utf8Of(U'A'), "A");
  EXPECT_EQ(Utf8Of(U'\u00E9'), "\xC3\xA9");
  EXPECT_EQ(Utf8Of(U'\u2550'), "\xE2\x95\x90");
  EXPECT_EQ(Utf8Of(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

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
    for (int lead = c.first; lead <= c.last; ++lead) {
      EXPECT_EQ(Utf8SequenceLength(static_cast<unsigned char>(lead)), c.length) << "first byte " << lead;
    }
  }
}

}  // namespace
}  // namespace compat
