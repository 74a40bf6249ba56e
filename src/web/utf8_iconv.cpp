// The browser build's iconv: UTF-8 to UTF-32LE only, the one conversion its key decoder asks for
// (the page hands key names over in UTF-8). It stands in for the C library's, whose tables of
// other character sets would double the size of compat.html; any other pair is refused, as an
// unknown character set is.
#include <iconv.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

// A handle for the one conversion; iconv keeps no state between calls here.
constexpr char Utf8ToUtf32 = 0;

// The length of the UTF-8 sequence `lead` starts and the range its second byte must lie in (which
// rules out overlong forms, surrogates and code points past U+10FFFF); length 0 for a byte that
// cannot start one.
struct Utf8Start {
  std::size_t length;
  unsigned char low;
  unsigned char high;
};

Utf8Start Utf8StartOf(unsigned char lead) {
  if (lead < 0x80) {
    return {1, 0, 0};
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    return {2, 0x80, 0xBF};
  }
  if (lead == 0xE0) {
    return {3, 0xA0, 0xBF};
  }
  if (lead == 0xED) {
    return {3, 0x80, 0x9F};
  }
  if (lead >= 0xE1 && lead <= 0xEF) {
    return {3, 0x80, 0xBF};
  }
  if (lead == 0xF0) {
    return {4, 0x90, 0xBF};
  }
  if (lead >= 0xF1 && lead <= 0xF3) {
    return {4, 0x80, 0xBF};
  }
  if (lead == 0xF4) {
    return {4, 0x80, 0x8F};
  }
  return {0, 0, 0};
}

// Decodes the character at the front of `bytes` (`size` of them) into `character`; returns its
// length, or 0 with errno set: EILSEQ for bytes that are no character, EINVAL for a character cut off.
std::size_t DecodeOne(const unsigned char* bytes, std::size_t size, char32_t& character) {
  const Utf8Start start = Utf8StartOf(bytes[0]);
  if (start.length == 0) {
    errno = EILSEQ;
    return 0;
  }
  character = start.length == 1 ? bytes[0] : bytes[0] & (0xFFU >> (start.length + 1));
  for (std::size_t index = 1; index < start.length; ++index) {
    if (index == size) {
      errno = EINVAL;
      return 0;
    }
    const unsigned char low = index == 1 ? start.low : 0x80;
    const unsigned char high = index == 1 ? start.high : 0xBF;
    if (bytes[index] < low || bytes[index] > high) {
      errno = EILSEQ;
      return 0;
    }
    character = character << 6U | (bytes[index] & 0x3FU);
  }
  return start.length;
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
