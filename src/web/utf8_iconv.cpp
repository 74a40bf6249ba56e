// The browser build's iconv: UTF-8 to UTF-32LE only, the one conversion its key decoder asks for
// (the page hands key names over in UTF-8). It stands in for the C library's, whose tables of
// other character sets would double the size of compat.html; any other pair is refused, as an
// unknown character set is.
#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "console/utf8.h"

namespace {

// A handle for the one conversion; iconv keeps no state between calls here.
constexpr char Utf8ToUtf32 = 0;

// The range the second byte of a UTF-8 sequence must lie in, by its first byte: narrower than
// 80 to BF where the first byte alone would allow overlong forms, surrogates or code points past
// U+10FFFF.
struct ByteRange {
  unsigned char low;
  unsigned char high;
};

ByteRange SecondByteRange(unsigned char lead) {
  switch (lead) {
    case 0xE0:
      return {0xA0, 0xBF};
    case 0xED:
      return {0x80, 0x9F};
    case 0xF0:
      return {0x90, 0xBF};
    case 0xF4:
      return {0x80, 0x8F};
    default:
      return {0x80, 0xBF};
  }
}

// Decodes the character at the front of `bytes` (`size` of them) into `character`; returns its
// length, or 0 with errno set: EILSEQ for bytes that are no character, EINVAL for a character cut off.
std::size_t DecodeOne(const unsigned char* bytes, std::size_t size, char32_t& character) {
  const std::size_t length = compat::Utf8SequenceLength(bytes[0]);
  if (length == 0) {
    errno = EILSEQ;
    return 0;
  }
  const ByteRange second = SecondByteRange(bytes[0]);
  character = length == 1 ? bytes[0] : bytes[0] & (0xFFU >> (length + 1));
  for (std::size_t index = 1; index < length; ++index) {
    if (index == size) {
      errno = EINVAL;
      return 0;
    }
    const unsigned char low = index == 1 ? second.low : 0x80;
    const unsigned char high = index == 1 ? second.high : 0xBF;
    if (bytes[index] < low || bytes[index] > high) {
      errno = EILSEQ;
      return 0;
    }
    character = character << 6U | (bytes[index] & 0x3FU);
  }
  return length;
}

}  // namespace

extern "C" {

iconv_t iconv_open(const char* to, const char* from) {
  if (std::strcmp(to, "UTF-32LE") == 0 && std::strcmp(from, "UTF-8") == 0) {
    return const_cast<char*>(&Utf8ToUtf32);
  }
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr): iconv's own failure value
}

std::size_t iconv(iconv_t /*handle*/, char** input, std::size_t* inputLeft, char** output, std::size_t* outputLeft) {
  if (input == nullptr || *input == nullptr) {
    return 0;
  }
  while (*inputLeft > 0) {
    char32_t character = 0;
    const std::size_t length = DecodeOne(reinterpret_cast<const unsigned char*>(*input), *inputLeft, character);
    if (length == 0) {
      return static_cast<std::size_t>(-1);
    }
    if (*outputLeft < 4) {
      errno = E2BIG;
      return static_cast<std::size_t>(-1);
    }
    for (int shift = 0; shift < 32; shift += 8) {
      *(*output)++ = static_cast<char>((character >> shift) & 0xFFU);
    }
    *outputLeft -= 4;
    *input += length;
    *inputLeft -= length;
  }
  return 0;
}

int iconv_close(iconv_t /*handle*/) { return 0; }

}  // extern "C"
