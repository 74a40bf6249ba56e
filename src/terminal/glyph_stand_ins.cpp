#include "terminal/glyph_stand_ins.h"

#include <array>
#include <string_view>

#include "console/cp437.h"

namespace compat {

namespace {

// ASCII look-alikes: letters without their accents, lines as - = | +, shades as . : #.
constexpr std::string_view ControlStandIns = " oOv+***#o#mfdd*><|!PS-|^v><L-^v";
constexpr char HouseStandIn = '^';
constexpr std::string_view UpperStandIns =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_[]\""
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(ControlStandIns.size() == FirstPrintableCode && UpperStandIns.size() == CodeCount - FirstUpperCode);

struct LineDrawing {
  char letter;  // as acsc names it, after the VT100's line-drawing set
  std::string_view codes;
};

// Single and double lines alike share the one line-drawing character of their shape.
constexpr auto LineDrawings = std::to_array<LineDrawing>({
    {'q', "\xC4\xCD"},          // horizontal line
    {'x', "\xB3\xBA"},          // vertical line
    {'l', "\xDA\xC9\xD5\xD6"},  // upper left corner
    {'k', "\xBF\xBB\xB8\xB7"},  // upper right corner
    {'m', "\xC0\xC8\xD4\xD3"},  // lower left corner
    {'j', "\xD9\xBC\xBE\xBD"},  // lower right corner
    {'t', "\xC3\xCC\xC6\xC7"},  // tee pointing right
    {'u', "\xB4\xB9\xB5\xB6"},  // tee pointing left
    {'w', "\xC2\xCB\xD1\xD2"},  // tee pointing down
    {'v', "\xC1\xCA\xCF\xD0"},  // tee pointing up
    {'n', "\xC5\xCE\xD8\xD7"},  // cross
    {'0', "\xDB"},              // block
    {'a', "\xB0\xB1\xB2"},      // shade
    {'f', "\xF8"},              // degree
    {'g', "\xF1"},              // plus or minus
    {'y', "\xF3"},              // less than or equal
    {'z', "\xF2"},              // greater than or equal
    {'{', "\xE3"},              // pi
    {'}', "\x9C"},              // pound sterling
    {'~', "\x07\xF9\xFA"},      // bullet
    {'`', "\x04"},              // diamond
    {'-', "\x18"},              // arrow up
    {'.', "\x19"},              // arrow down
    {'+', "\x1A"},              // arrow right
    {',', "\x1B"},              // arrow left
});

}  // namespace

char LineDrawingLetter(std::uint8_t code) {
  for (const auto& [letter, codes] : LineDrawings) {
    if (codes.find(static_cast<char>(code)) != std::string_view::npos) {
      return letter;
    }
  }
  return '\0';
}

char AsciiStandIn(std::uint8_t code) { return ForCode(code, ControlStandIns, HouseStandIn, UpperStandIns); }

}  // namespace compat
