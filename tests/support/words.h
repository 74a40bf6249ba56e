// A command line written as one text, for tables of cases: its words between single blanks.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace compat::testing {

inline std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t blank = std::min(text.find(' '), text.size());
    words.push_back(text.substr(0, blank));
    text.remove_prefix(std::min(blank + 1, text.size()));
  }
  return words;
}

}  // namespace compat::testing
