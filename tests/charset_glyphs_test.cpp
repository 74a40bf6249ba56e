#include "terminal/charset_glyphs.h"

#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"
#include "console/utf8.h"

namespace compat {
namespace {

struct GlyphCase {
  const char* charset;
  std::uint8_t code;
  std::string bytes;  // "" where the set lacks the glyph
};

TEST(CharsetGlyphs, EachGlyphIsItsBytesInTheSetOrNothing) {
  const GlyphCase cases[] = {
      {"UTF-8", 'A', "A"},
      {"UTF-8", 0x01, "\u263a"},
      {"UTF-8", 0xCD, "\u2550"},
      {"UTF-8", 0x82, "\u00e9"},
      {"UTF-8", 0x00, " "},
      {"ISO-8859-1", 'A', "A"},
      {"ISO-8859-1", 0x82, "\xe9"},    // e acute
      {"ISO-8859-1", 0x80, "\xc7"},    // C cedilla
      {"ISO-8859-1", 0xE1, "\xdf"},    // sharp s
      {"ISO-8859-1", 0x15, "\xa7"},    // the section sign, a control code's glyph
      {"ISO-8859-1", 0xCD, ""},        // double line
      {"ISO-8859-1", 0x01, ""},        // face
      {"ISO-8859-1", DeleteCode, ""},  // house
      {"ISO-8859-15", 0x82, "\xe9"},
      {"ISO-8859-15", 0xAC, ""},  // one quarter: the euro sign has its place
      {"ANSI_X3.4-1968", 'z', "z"},
      {"ANSI_X3.4-1968", 0x82, ""},
      // In the PC's own set the control codes' glyphs are control bytes: not written as such.
      {"IBM437", 0x82, "\x82"},
      {"IBM437", 0xCD, "\xcd"},
      {"IBM437", 0x01, ""},
      {"no-such-charset", 'A', ""},
  };
  for (const GlyphCase& c : cases) {
    EXPECT_EQ(GlyphBytesIn(c.charset).at(c.code), c.bytes) << c.charset << " code " << int{c.code};
  }
}

// Every glyph is in UTF-8, as it is itself, and written as iconv would convert it: "UTF8" names
// the same set, and goes through iconv.
TEST(CharsetGlyphs, Utf8HasEveryGlyphAsIconvConvertsIt) {
  const GlyphBytes glyphs = GlyphBytesIn("UTF-8");
  const GlyphBytes converted = GlyphBytesIn("UTF8");
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(glyphs.at(code), Utf8Of(GlyphOf(static_cast<std::uint8_t>(code)))) << code;
    EXPECT_EQ(glyphs.at(code), converted.at(code)) << code;
  }
}

}  // namespace
}  // namespace compat
