#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "terminal/charset_glyphs.h"

namespace compat {
namespace {

struct GlyphCase {
  int code;
  char32_t glyph;
};

TEST(Cp437, CodesShowTheirPcGlyphs) {
  constexpr GlyphCase Cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x0D, U'\u266A'}, {0x1B, U'\u2190'},
      {0x1F, U'\u25BC'}, {' ', U' '},       {'A', U'A'},       {'~', U'~'},       {0x7F, U'\u2302'},
      {0x80, U'\u00C7'}, {0x82, U'\u00E9'}, {0x9E, U'\u20A7'}, {0xB0, U'\u2591'}, {0xC9, U'\u2554'},
      {0xCD, U'\u2550'}, {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [code, glyph] : Cases) {
    EXPECT_EQ(GlyphOf(static_cast<std::uint8_t>(code)), glyph) << "code " << code;
  }
}

TEST(Cp437, EveryCodeHasItsOwnPrintableGlyph) {
  std::set<char32_t> seen;
  // Starts at 1 because code 0 shows a space, as 0x20 does, and would fail the uniqueness check.
  // The int counter can pass 255 and end the loop; a std::uint8_t would wrap to 0.
  for (int code = 1; code <= 255; ++code) {
    const char32_t glyph = GlyphOf(static_cast<std::uint8_t>(code));
    EXPECT_FALSE(glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) << "control character for code " << code;
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " shares its glyph";
  }
}

TEST(Cp437, TypedCharactersGiveBackTheirPrintableCodesOnly) {
  for (int code = 0; code <= 255; ++code) {
    const auto typed = CodeOfTyped(GlyphOf(static_cast<std::uint8_t>(code)));
    const bool printable = (code >= 0x20 && code < 0x7F) || code >= 0x80;
    // Code 0 fits neither branch: its glyph is a space, which gives back 0x20, not 0 and not
    // nothing.
    if (printable) {
      EXPECT_EQ(typed, std::optional<std::uint8_t>(code)) << "code " << code;
    } else if (code != 0) {
      // A typed note glyph must not become Enter, nor an arrow glyph Esc.
      EXPECT_EQ(typed, std::nullopt) << "code " << code;
    }
  }
  for (const char32_t missing : {U'\u20AC', U'\u4E2D', U'\U0001F600', U'\r', U'\x7F', U'\0'}) {
    EXPECT_EQ(CodeOfTyped(missing), std::nullopt) << static_cast<std::uint32_t>(missing);
  }
}

TEST(Cp437, EveryCodeHasAVisibleAsciiStandIn) {
  for (int code = 0; code <= 255; ++code) {
    const char standIn = AsciiStandIn(static_cast<std::uint8_t>(code));
    const bool blank = code == 0 || code == ' ' || code == 0xFF;
    if (blank) {
      EXPECT_EQ(standIn, ' ') << "code " << code;
    } else {
      // Holds for 0x21 to 0x7E whether char is signed or not: a byte from 0x80 up is either
      // negative or above 0x7F.
      EXPECT_TRUE(standIn > ' ' && standIn < '\x7F') << "code " << code << " stands in as " << int{standIn};
    }
  }
  // The loop accepts any visible character, so these pin down particular choices.
  EXPECT_EQ(AsciiStandIn(0x01), 'o');
  EXPECT_EQ(AsciiStandIn(0xCD), '=');
  EXPECT_EQ(AsciiStandIn(0xC4), '-');
  EXPECT_EQ(AsciiStandIn(0xBA), '|');
  EXPECT_EQ(AsciiStandIn(0xC9), '+');
  EXPECT_EQ(AsciiStandIn(0x82), 'e');
  EXPECT_EQ(AsciiStandIn('Q'), 'Q');
}

TEST(Cp437, BoxDrawingSingleAndDoubleSharesOneLineDrawingCharacterPerShape) {
  // The letters as terminfo's acsc names the VT100's lines: q horizontal, x vertical, l and j
  // corners, n cross, a shade; none for a face or an ASCII character.
  const std::pair<std::uint8_t, char> letters[] = {{0xCD, 'q'}, {0xC4, 'q'}, {0xBA, 'x'},  {0xC9, 'l'}, {0xBC, 'j'},
                                                   {0xCE, 'n'}, {0xB1, 'a'}, {0x01, '\0'}, {'-', '\0'}};
  for (const auto& [code, letter] : letters) {
    EXPECT_EQ(LineDrawingLetter(code), letter) << "code " << int{code};
  }
  // Every code from 179 to 218 is box drawing.
  for (int code = 0xB3; code <= 0xDA; ++code) {
    // Asks only that some letter exists; the table above checks which.
    EXPECT_NE(LineDrawingLetter(static_cast<std::uint8_t>(code)), '\0') << "code " << code;
  }
}

}  // namespace
}  // namespace compat
