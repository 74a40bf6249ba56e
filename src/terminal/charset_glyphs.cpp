#include "terminal/charset_glyphs.h"

#include <iconv.h>

#include <array>
#include <string_view>

#include "console/cp437.h"
#include "console/utf8.h"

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

struct LineDrawing {
  char letter;  // as acsc names it, after the VT100's line-drawing set
  std::string_view codes;
};

// Single and double lines alike share the one line-drawing character of their shape.
constexpr auto LineDrawings = std::to_array<LineDrawing>({
    {'q', "\xC4\xCD"},          // horizontal line
    {'x', "\xB3\xBA"},          // vertical line
    {'l', "\xDA\xC9\xD5\xD6"},  // upper left corner
    {'k', "\xBF\xBB\xB8\xB7"},  // upper right corner
    {'m', "\xC0\xC8\xD4\xD3"},  // lower left corner
    {'j', "\xD9\xBC\xBE\xBD"},  // lower right corner
    {'t', "\xC3\xCC\xC6\xC7"},  // tee pointing right
    {'u', "\xB4\xB9\xB5\xB6"},  // tee pointing left
    {'w', "\xC2\xCB\xD1\xD2"},  // tee pointing down
    {'v', "\xC1\xCA\xCF\xD0"},  // tee pointing up
    {'n', "\xC5\xCE\xD8\xD7"},  // cross
    {'0', "\xDB"},              // block
    {'a', "\xB0\xB1\xB2"},      // shade
    {'f', "\xF8"},              // degree
    {'g', "\xF1"},              // plus or minus
    {'y', "\xF3"},              // less than or equal
    {'z', "\xF2"},              // greater than or equal
    {'{', "\xE3"},              // pi
    {'}', "\x9C"},              // pound sterling
    {'~', "\x07\xF9\xFA"},      // bullet
    {'`', "\x04"},              // diamond
    {'-', "\x18"},              // arrow up
    {'.', "\x19"},              // arrow down
    {'+', "\x1A"},              // arrow right
    {',', "\x1B"},              // arrow left
});

constexpr std::size_t LongestCharacter = 16;

bool IsControlByte(const std::string& bytes) {
  const auto byte = bytes.size() == 1 ? static_cast<unsigned char>(bytes.front()) : FirstPrintableCode;
  return byte < FirstPrintableCode || byte == DeleteCode;
}

// The character's bytes in the conversion's set, or "" when the set has no such character.
std::string Converted(iconv_t conversion, char32_t character) {
  std::string input = Utf8Of(character);
  std::array<char, LongestCharacter> output{};
  char* inputAt = input.data();
  std::size_t inputLeft = input.size();
  char* outputAt = output.data();
  std::size_t outputLeft = output.size();
  // Back to the initial shift state first, so that no character depends on the one before.
  iconv(conversion, nullptr, nullptr, nullptr, nullptr);
  // Anything but an exact conversion of the whole character (a replacement counts) is a lack.
  if (iconv(conversion, &inputAt, &inputLeft, &outputAt, &outputLeft) != 0 || inputLeft != 0) {
    return "";
  }
  // A set with shift states ends in the initial one.
  if (iconv(conversion, nullptr, nullptr, &outputAt, &outputLeft) == static_cast<std::size_t>(-1)) {
    return "";
  }
  return {output.data(), output.size() - outputLeft};
}

}  // namespace

GlyphBytes GlyphBytesIn(const std::string& charset) {
  GlyphBytes glyphs;
  // UTF-8 has every glyph, and needs no conversion loaded.
  const bool utf8 = IsUtf8Charset(charset);
  iconv_t conversion = utf8 ? nullptr : iconv_open(charset.c_str(), "UTF-8");
  if (conversion == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return glyphs;
  }
  for (std::size_t code = 0; code < glyphs.size(); ++code) {
    const char32_t glyph = GlyphOf(static_cast<std::uint8_t>(code));
    std::string bytes = utf8 ? Utf8Of(glyph) : Converted(conversion, glyph);
    if (!IsControlByte(bytes)) {
      glyphs.at(code) = std::move(bytes);
    }
  }
  if (!utf8) {
    iconv_close(conversion);
  }
  return glyphs;
}

std::string BytesOrStandIn(const GlyphBytes& glyphs, std::uint8_t code) {
  const std::string& bytes = glyphs.at(code);
  return bytes.empty() ? std::string(1, AsciiStandIn(code)) : bytes;
}

char LineDrawingLetter(std::uint8_t code) {
  for (const auto& [letter, codes] : LineDrawings) {
    if (codes.find(static_cast<char>(code)) != std::string_view::npos) {
      return letter;
    }
  }
  return '\0';
}

char AsciiStandIn(std::uint8_t code) { return ForCode(code, ControlStandIns, HouseStandIn, UpperStandIns); }

}  // namespace compat
