// Reading UTF-8 text back from a terminal, a byte at a time. (Writing it is Utf8Of in cp437.h.)
#pragma once

#include <cstddef>

namespace compat::testing {

// How many bytes the UTF-8 sequence that starts with `lead` takes (1 for ASCII and stray bytes).
inline std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) {
    return 4;
  }
  if (lead >= 0xE0) {
    return 3;
  }
  if (lead >= 0xC0) {
    return 2;
  }
  return 1;
}

}  // namespace compat::testing
