#include "terminal/shown_alike.h"

#include <map>
#include <tuple>

namespace compat {

// Looks the terminal shows alike get the number of the first of them, once, through a map: a
// frame compares thousands.
ShownAlike::ShownAlike(const TerminalCodes& codes) {
  for (int code = 0; code < CodeCount; ++code) {
    blankGlyphs_.at(code) = code == ' ' || codes.glyphs.at(code).bytes == " ";
  }
  std::map<std::tuple<int, int, bool, bool, bool>, std::int16_t> texts;
  std::map<std::tuple<int, bool, bool>, std::int16_t> blanks;
  for (int look = 0; look < LookCount; ++look) {
    const CellLook& shown = codes.looks.at(look);
    const auto first = static_cast<std::int16_t>(look);
    const auto text = std::tuple(shown.foreground, shown.background, shown.bold, shown.blink, shown.reverse);
    textLooks_.at(look) = texts.try_emplace(text, first).first->second;
    blankLooks_.at(look) =
        blanks.try_emplace(std::tuple(shown.background, shown.blink, shown.reverse), first).first->second;
    blankOfLook_.at(look) = shown.blank;
  }
}

}  // namespace compat
