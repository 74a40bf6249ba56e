#include "terminal/charset_glyphs.h"

#include <iconv.h>

#include "console/cp437.h"
#include "console/utf8.h"
#include "terminal/glyph_stand_ins.h"

namespace compat {

namespace {

constexpr std::size_t LongestCharacter = 16;

bool IsControlByte(const std::string& bytes) {
  if (bytes.size() != 1) {
    return false;
  }
  const auto byte = static_cast<unsigned char>(bytes.front());
  return byte < FirstPrintableCode || byte == DeleteCode;
}

// The character's bytes in the conversion's set, or "" when the set has no such character.
std::string Converted(iconv_t conversion, char32_t character) {
  // UTF-32LE: the lowest byte first.
  constexpr int ByteBits = 8;
  constexpr char32_t ByteMask = 0xFF;
  std::array<char, sizeof(char32_t)> input{};
  for (std::size_t index = 0; index < input.size(); ++index) {
    input.at(index) = static_cast<char>((character >> (ByteBits * index)) & ByteMask);
  }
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
  const auto take = [&glyphs](const auto& bytesOf) {
    for (std::size_t code = 0; code < glyphs.size(); ++code) {
      std::string bytes = bytesOf(GlyphOf(static_cast<std::uint8_t>(code)));
      if (!IsControlByte(bytes)) {
        glyphs.at(code) = std::move(bytes);
      }
    }
  };
  // UTF-8 has every glyph, and needs no conversion loaded.
  if (IsUtf8Charset(charset)) {
    take([](char32_t glyph) { return Utf8Of(glyph); });
    return glyphs;
  }
  iconv_t conversion = iconv_open(charset.c_str(), "UTF-32LE");
  if (conversion == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return glyphs;
  }
  take([conversion](char32_t glyph) { return Converted(conversion, glyph); });
  iconv_close(conversion);
  return glyphs;
}

std::string BytesOrStandIn(const GlyphBytes& glyphs, std::uint8_t code) {
  const std::string& bytes = glyphs.at(code);
  return bytes.empty() ? std::string(1, AsciiStandIn(code)) : bytes;
}

}  // namespace compat
