#include "terminal/shown_alike.h"

#include <map>
#include <tuple>

namespace compat {

namespace {

// For each look, the first look whose key is the same, through a lookup table made once.
template <typename KeyOf>
std::array<std::int16_t, LookCount> FirstOfAlike(const KeyOf& keyOf) {
  std::map<decltype(keyOf(0)), std::int16_t> firsts;
  std::array<std::int16_t, LookCount> firstOf{};
  for (int look = 0; look < LookCount; ++look) {
    firstOf.at(look) = firsts.try_emplace(keyOf(look), static_cast<std::int16_t>(look)).first->second;
  }
  return firstOf;
}

}  // namespace

ShownAlike::ShownAlike(const TerminalCodes& codes) {
  for (int code = 0; code < CodeCount; ++code) {
    blankGlyphs_.at(code) = code == ' ' || codes.glyphs.at(code).bytes == " ";
  }
  // Looks the terminal shows alike get the same number, once: a frame compares thousands.
  const auto textKey = [&codes](int look) {
    const CellLook& shown = codes.looks.at(look);
    return std::tuple(shown.foreground, shown.background, shown.bold, shown.blink, shown.reverse);
  };
  const auto blankKey = [&codes](int look) {
    const CellLook& shown = codes.looks.at(look);
    return std::tuple(shown.background, shown.blink, shown.reverse);
  };
  textLooks_ = FirstOfAlike(textKey);
  blankLooks_ = FirstOfAlike(blankKey);
  for (int look = 0; look < LookCount; ++look) {
    blankOfLook_.at(look) = codes.looks.at(look).blank;
  }
}

}  // namespace compat
