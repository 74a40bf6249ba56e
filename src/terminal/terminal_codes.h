// The strings of the terminal's terminfo entry that frames are written with, read once at start,
// as a table of capabilities. Only what every terminal that claims an entry does is taken from
// it: no move that can scroll, no repeat (terminals that claim rep ignore it or repeat only some
// characters), and erases in a colour only where the entry has bce.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "console/cp437.h"
#include "console/pc_colors.h"
#include "terminal/color_mapping.h"

namespace compat {

// How one code page 437 character goes out, and its stand-in where the line-drawing set is not used.
struct GlyphCode {
  std::string bytes = " ";
  bool lineDrawing = false;
  std::string standIn = " ";
};

// A string capability that takes numbers, each form cached: a frame asks for the same few moves
// again and again. Null for a string never sent: every form is "".
class NumberedCode {
 public:
  explicit NumberedCode(const char* name) : name_(name) {}
  [[nodiscard]] const std::string& For(int first, int second = 0) const;

 private:
  const char* name_;
  mutable std::map<std::pair<int, int>, std::string> known_;
};

struct TerminalCodes {
  ColorKind colors = ColorKind::Monochrome;
  std::array<CellLook, LookCount> looks{};  // by LookIndexOf, their colours as sent
  NumberedCode setForeground{nullptr};      // where colours are sent
  NumberedCode setBackground{nullptr};
  // The string capabilities, "" where the entry lacks one; the table in terminal_codes.cpp names them.
  std::string normal;
  std::string bold;
  std::string blink;
  std::string reverse;
  std::array<GlyphCode, CodeCount> glyphs;  // by code page 437 code
  std::string enterLineDrawing;
  std::string leaveLineDrawing;
  std::string hideCursor;
  std::string showCursor;
  std::string clear;
  std::string eraseLine;
  std::string home;
  std::string carriageReturn;
  std::string right1;
  std::string left1;
  std::string up1;    // a reverse index on some entries, so never from the top row
  std::string down1;  // a line feed on most, so never from the bottom row
  std::string bell;
  std::string scrollForward;
  std::string enterScreen;
  std::string leaveScreen;
  std::string enableLineDrawing;
  std::string defaultColors;
  std::string pasteMarksOn;  // a paste comes between marks (bracketed paste)
  std::string pasteMarksOff;

  bool backgroundErase = false;  // bce: erases fill with the background in force
  bool autoMargins = false;      // am: writing the last column wraps
  bool wrapGlitch = false;       // xenl: the wrap waits for the next character
  bool ownScreen = false;        // smcup: a screen of its own for programs like this

  // Rows and columns from 0.
  NumberedCode moveTo{"cup"};
  NumberedCode toColumn{"hpa"};
  NumberedCode toRow{"vpa"};
  NumberedCode right{"cuf"};
  NumberedCode left{"cub"};
  NumberedCode up{"cuu"};
  NumberedCode down{"cud"};
  NumberedCode eraseCharacters{"ech"};

  // Writing the last column of the bottom row would scroll the screen at once.
  [[nodiscard]] bool WrapsAtOnce() const { return autoMargins && !wrapGlitch; }
  // The cursor hidden until a frame shows it.
  [[nodiscard]] std::string EnterCodes() const;
  // On a terminal with one screen, the cursor goes to the last of `rows` rows.
  [[nodiscard]] std::string ExitCodes(int rows) const;
  // Whether a blank in `look` may be drawn by an erase.
  [[nodiscard]] bool ErasesTo(int look) const;
};

// The codes of the entry loaded, colours chosen for `palette` and NO_COLOR, glyphs for `charset`.
// Made where it is kept: the codes are large for a stack frame.
std::unique_ptr<TerminalCodes> ReadTerminalCodes(const std::string& charset, Palette palette);

}  // namespace compat
