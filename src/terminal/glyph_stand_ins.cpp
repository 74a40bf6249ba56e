#include "terminal/glyph_stand_ins.h"

#include <array>
#include <string_view>

#include "console/cp437.h"

namespace compat {

namespace {

// ASCII look-alikes: letters without their accents, lines as - = | +, shades as . : #.
constexpr std::string_view ControlStandIns = " oOv+***#o#mfdd*><|!PS-|^v><L-^v";
constexpr char HouseStandIn = '^';
constexpr std::string_view UpperStandIns =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_[]\""
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(ControlStandIns.size() == FirstPrintableCode && UpperStandIns.size() == CodeCount - FirstUpperCode);

struct LineGlyphCodes {
  LineGlyph glyph;
  std::string_view codes;
};

// Single and double lines alike share the one line-drawing character of their shape.
constexpr std::array<LineGlyphCodes, 25> LineGlyphTable = {{
    {LineGlyph::HorizontalLine, "\xC4\xCD"},
    {LineGlyph::VerticalLine, "\xB3\xBA"},
    {LineGlyph::UpperLeftCorner, "\xDA\xC9\xD5\xD6"},
    {LineGlyph::UpperRightCorner, "\xBF\xBB\xB8\xB7"},
    {LineGlyph::LowerLeftCorner, "\xC0\xC8\xD4\xD3"},
    {LineGlyph::LowerRightCorner, "\xD9\xBC\xBE\xBD"},
    {LineGlyph::LeftTee, "\xC3\xCC\xC6\xC7"},
    {LineGlyph::RightTee, "\xB4\xB9\xB5\xB6"},
    {LineGlyph::TopTee, "\xC2\xCB\xD1\xD2"},
    {LineGlyph::BottomTee, "\xC1\xCA\xCF\xD0"},
    {LineGlyph::Cross, "\xC5\xCE\xD8\xD7"},
    {LineGlyph::Block, "\xDB"},
    {LineGlyph::Shade, "\xB0\xB1\xB2"},
    {LineGlyph::Degree, "\xF8"},
    {LineGlyph::PlusMinus, "\xF1"},
    {LineGlyph::LessEqual, "\xF3"},
    {LineGlyph::GreaterEqual, "\xF2"},
    {LineGlyph::Pi, "\xE3"},
    {LineGlyph::Sterling, "\x9C"},
    {LineGlyph::Bullet, "\x07\xF9\xFA"},
    {LineGlyph::Diamond, "\x04"},
    {LineGlyph::UpArrow, "\x18"},
    {LineGlyph::DownArrow, "\x19"},
    {LineGlyph::RightArrow, "\x1A"},
    {LineGlyph::LeftArrow, "\x1B"},
}};

}  // namespace

LineGlyph LineGlyphOf(std::uint8_t code) {
  for (const auto& [glyph, codes] : LineGlyphTable) {
    if (codes.find(static_cast<char>(code)) != std::string_view::npos) {
      return glyph;
    }
  }
  return LineGlyph::None;
}

char AsciiStandIn(std::uint8_t code) { return ForCode(code, ControlStandIns, HouseStandIn, UpperStandIns); }

}  // namespace compat
