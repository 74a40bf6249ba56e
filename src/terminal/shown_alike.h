// Which cells a terminal shows alike: the same character in looks the terminal shows the same, or
// blanks, which show only their background whatever their foreground. Pure.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <tuple>

#include "console/screen.h"
#include "terminal/terminal_codes.h"

namespace compat {

class ShownAlike {
 public:
  explicit ShownAlike(const TerminalCodes& codes);

  [[nodiscard]] bool IsBlank(const Cell& cell) const;
  [[nodiscard]] bool LookAlike(const Cell& first, const Cell& second) const;

 private:
  [[nodiscard]] std::uint32_t ShownAs(const Cell& cell) const;

  std::array<bool, CodeCount> blankGlyphs_{};  // the glyph shows as a blank
  // For each look, the first look the terminal shows the same: with text, and as a blank.
  std::array<std::int16_t, LookCount> textLooks_{};
  std::array<std::int16_t, LookCount> blankLooks_{};
  std::array<bool, LookCount> blankOfLook_{};  // the look shows every glyph as a blank
};

// Looks the terminal shows alike get the number of the first of them, once, through a map: a
// frame compares thousands.
inline ShownAlike::ShownAlike(const TerminalCodes& codes) {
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

// Inline: they run for every cell of a changed row.
inline bool ShownAlike::IsBlank(const Cell& cell) const {
  return blankGlyphs_[cell.character] || blankOfLook_[LookIndexOf(cell)];
}

// A blank shows only its background, whatever its foreground: a blank is known by its look as a
// blank, any other cell by its character and its look with text.
inline std::uint32_t ShownAlike::ShownAs(const Cell& cell) const {
  constexpr std::uint32_t BlankMark = 1U << 31U;
  constexpr unsigned CharacterShift = 16;
  const int look = LookIndexOf(cell);
  if (IsBlank(cell)) {
    return BlankMark | static_cast<std::uint32_t>(blankLooks_[look]);
  }
  return static_cast<std::uint32_t>(cell.character) << CharacterShift | static_cast<std::uint32_t>(textLooks_[look]);
}

inline bool ShownAlike::LookAlike(const Cell& first, const Cell& second) const {
  return first == second || ShownAs(first) == ShownAs(second);
}

}  // namespace compat
