/*
 * Turns typed bytes into UTF-32 characters, and a character into its one-byte key text. Decode
 * appends to undecoded_ and then goes one of three ways: UTF-8 directly, iconv, or ASCII alone
 * where iconv_open failed. An unfinished character stays in undecoded_ for the next call, until
 * Forget drops it.
 */
#include "keys/character_decoder.h"

#include <array>
#include <cerrno>

#include "console/cp437.h"
#include "console/utf8.h"

namespace compat {

namespace {

// Bytes decoded at a time, as iconv's UTF-32 output.
constexpr std::size_t DecodeChunk = 1024;

// What iconv_open returns on failure; a UTF-8 decoder holds it too, so Known is false for both.
auto* const NoConversion = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

}  // namespace

CharacterDecoder::CharacterDecoder(const std::string& charset)
    : utf8_(IsUtf8Charset(charset)), charset_(utf8_ ? NoConversion : iconv_open("UTF-32LE", charset.c_str())) {}

CharacterDecoder::~CharacterDecoder() {
  if (Known()) {
    iconv_close(charset_);
  }
}

bool CharacterDecoder::Known() const { return charset_ != NoConversion; }

std::u32string CharacterDecoder::DecodeUtf8() {
  // Of "a" and a 0xC3 after it, only "a" is decoded now; 0xC3 waits for its second byte.
  const std::size_t whole = undecoded_.size() - UnfinishedTailLength(undecoded_);
  std::u32string characters = CharactersOf(std::string_view(undecoded_).substr(0, whole));
  undecoded_.erase(0, whole);
  return characters;
}

std::u32string CharacterDecoder::Decode(std::string_view bytes) {
  undecoded_ += bytes;
  if (utf8_) {
    return DecodeUtf8();
  }
  std::u32string characters;
  if (!Known()) {
    for (const char byte : undecoded_) {
      // Where char is signed, 0xE9 is negative and would pass this test without the cast.
      if (static_cast<unsigned char>(byte) < 0x80) {
        characters += static_cast<unsigned char>(byte);
      }
    }
    undecoded_.clear();
    return characters;
  }
  std::array<char, DecodeChunk> decoded{};
  while (!undecoded_.empty()) {
    char* input = undecoded_.data();
    std::size_t inputLeft = undecoded_.size();
    char* output = decoded.data();
    std::size_t outputLeft = decoded.size();
    const std::size_t result = iconv(charset_, &input, &inputLeft, &output, &outputLeft);
    const int error = errno;
    for (std::size_t at = 0; at + 4 <= decoded.size() - outputLeft; at += 4) {
      const auto byte = [&decoded, at](std::size_t index) {
        return static_cast<char32_t>(static_cast<unsigned char>(decoded.at(at + index)));
      };
      // Low byte first, as UTF-32LE has it on every host: E9 00 00 00 gives 0xE9.
      characters += static_cast<char32_t>(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    }
    undecoded_.erase(0, undecoded_.size() - inputLeft);
    // After E2BIG the output was merely full, so the loop goes round for the rest.
    if (result != static_cast<std::size_t>(-1) || error == EINVAL) {
      break;  // all decoded, or the rest is the start of a character still to come
    }
    if (error == EILSEQ) {
      undecoded_.erase(0, 1);  // not a character of this set: drop the byte and go on after it
    }
  }
  return characters;
}

void CharacterDecoder::Forget() {
  undecoded_.clear();
  if (Known()) {
    // Null arguments return iconv to its initial shift state, which matters for stateful character
    // sets.
    iconv(charset_, nullptr, nullptr, nullptr, nullptr);
  }
}

std::string KeyOfCharacter(char32_t character) {
  if (character < FirstUpperCode) {
    return {static_cast<char>(character)};
  }
  if (const auto code = CodeOfTyped(character)) {
    return {static_cast<char>(*code)};
  }
  return "";
}

}  // namespace compat
