// The sequences curses writes, read as the output filter needs them: what kind each is (a move,
// an attribute change held back) and what an attribute change does to the terminal's rendition.
// Pure: no curses.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace compat {

constexpr char Escape = '\x1b';
constexpr char ShiftOut = '\x0e';
constexpr char ShiftIn = '\x0f';

// The attributes of the characters the terminal writes next, as far as they are known.
struct Rendition {
  // The select-graphic-rendition state: colours (-1 the terminal's own) and attribute flags.
  struct Graphics {
    long foreground = -1;  // 0..255 from the palette, 0x1000000 + red, green and blue by value
    long background = -1;
    unsigned flags = 0;  // bit n for attribute n (1 bold to 9 crossed out)
    int font = 10;       // 10..12: the linux console's character sets
    bool operator==(const Graphics&) const = default;
  };
  std::optional<Graphics> graphics;  // unknown until a reset
  std::optional<char> firstSet;      // the set designated as G0, as in ESC ( B
  std::optional<bool> shifted;       // shifted out (SO) to G1
  bool operator==(const Rendition&) const = default;
};

bool IsControlSequence(std::string_view sequence);
std::vector<long> Numbers(std::string_view parameters);
// `rendition` after a held sequence; `changedUnknown` is set when the sequence changed graphics
// that were not known, so that they are still not known but no longer what they were.
Rendition Apply(Rendition rendition, std::string_view sequence, bool& changedUnknown);
// Whether the terminal in `reached` shows characters as in `wanted`: graphics that are not
// known count as the same only when nothing held changed them.
bool SameRendition(const Rendition& reached, const Rendition& wanted, bool changedUnknown);
bool IsMove(std::string_view sequence);
bool IsHeld(std::string_view sequence);

}  // namespace compat
