/*
 * Turns text into printable pieces, byte by byte, and joins them up to a limit. A two-byte UTF-8
 * letter therefore comes out as two \xNN escapes.
 */
#include "console/printable.h"

#include <array>
#include <cstdio>

#include "console/cp437.h"

namespace compat {

namespace {

constexpr unsigned char Escape = 0x1B;
constexpr std::size_t HexEscapeSize = sizeof "\\xFF";

std::string PrintableByte(unsigned char byte) {
  switch (byte) {
    case '\\':
      return "\\\\";
    case Escape:
      return "\\e";
    case '\a':
      return "\\a";
    default:
      break;
  }
  if (byte < ' ' || byte >= DeleteCode) {
    std::array<char, HexEscapeSize> escape{};
    std::snprintf(escape.data(), escape.size(), "\\x%02X", byte);
    return escape.data();
  }
  return {static_cast<char>(byte)};
}

}  // namespace

std::string Printable(std::string_view text, std::size_t longest) {
  std::string shown;
  for (const char character : text) {
    const std::string piece = PrintableByte(static_cast<unsigned char>(character));
    // Tested per piece, so an escape is never cut in half; the "..." comes on top of `longest`, so
    // a limit of 40 can show 43 characters.
    if (shown.size() + piece.size() > longest) {
      return shown + "...";
    }
    shown += piece;
  }
  return shown;
}

}  // namespace compat
