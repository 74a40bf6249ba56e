// Prints the Unicode characters the page shows for code page 437, as the font subsetter takes
// them ("U+263A,U+263B,..."), so that the embedded font holds exactly those.
#include <cstdio>

#include "console/cp437.h"

int main() {
  for (int code = 0; code < 256; ++code) {
    std::printf("%sU+%04X", code == 0 ? "" : ",",
                static_cast<unsigned>(compat::GlyphOf(static_cast<std::uint8_t>(code))));
  }
  std::printf("\n");
}
