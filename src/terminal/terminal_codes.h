// The strings of the terminal's terminfo entry that frames are written with, read once at start:
// the looks of every PC colour pair, the glyphs in the terminal's character set, the cursor's
// moves and the erases, with the flags that say what the terminal does at its margins. Only what
// every terminal that claims an entry does is taken from it: no move that can scroll (cuu1 is a
// reverse index on some entries, cud1 a line feed), no repeat (terminals that claim rep ignore it
// or repeat only some characters), and erases in a colour only where the entry has bce.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "console/pc_colors.h"
#include "terminal/charset_glyphs.h"
#include "terminal/color_mapping.h"

namespace compat {

// How one code page 437 character goes out: its bytes, drawn from the line-drawing set or not,
// and what stands in for a line-drawing glyph where that set is not used.
struct GlyphCode {
  std::string bytes = " ";
  bool lineDrawing = false;
  std::string standIn = " ";
};

// A string capability that takes numbers, each form worked out from the entry when first asked
// for and kept: a frame asks for the same few moves again and again.
class NumberedCode {
 public:
  // Null for a string never sent: every form is "".
  explicit NumberedCode(const char* name) : name_(name) {}
  [[nodiscard]] const std::string& For(int first, int second = 0) const;

 private:
  const char* name_;
  mutable std::map<std::pair<int, int>, std::string> known_;
};

struct TerminalCodes {
  ColorKind colors = ColorKind::Monochrome;
  std::array<CellLook, LookCount> looks{};  // by LookIndexOf, their colours as sent
  NumberedCode setForeground{nullptr};      // setaf, where colours are sent
  NumberedCode setBackground{nullptr};      // setab
  std::string normal;                       // sgr0: every attribute and colour off
  std::string bold;
  std::string blink;
  std::string reverse;

  std::array<GlyphCode, CodeCount> glyphs;  // by code page 437 code
  std::string enterLineDrawing;             // smacs
  std::string leaveLineDrawing;             // rmacs

  std::string hideCursor;  // civis; empty where the cursor cannot be hidden
  std::string showCursor;  // cnorm
  std::string clear;       // the whole screen erased, the cursor at the top left
  std::string eraseLine;   // from the cursor to the end of its line
  std::string home;
  std::string carriageReturn;
  std::string right1;  // cuf1
  std::string left1;   // cub1
  std::string up1;     // cuu1: a reverse index on some entries, so never from the top row
  std::string down1;   // cud1: a line feed on most, so never from the bottom row
  std::string bell;
  std::string scrollForward;      // ind: on the bottom row, the lines scroll up one
  std::string enterScreen;        // smcup: the screen of its own, where the terminal has one
  std::string leaveScreen;        // rmcup
  std::string enableLineDrawing;  // enacs
  std::string defaultColors;      // op
  std::string pasteMarksOn;       // BE: a paste comes between marks (bracketed paste)
  std::string pasteMarksOff;      // BD

  bool backgroundErase = false;  // bce: erases fill with the background in force
  bool autoMargins = false;      // am: writing the last column wraps
  bool wrapGlitch = false;       // xenl: the wrap waits for the next character
  bool ownScreen = false;        // smcup: a screen of its own for programs like this

  // The moves and erases that take numbers; "" where the entry lacks them. Rows and columns from 0.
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
  // What enters the program's screen: the terminal's screen for programs, its line-drawing set
  // made ready, the cursor hidden until a frame shows it, pastes marked.
  [[nodiscard]] std::string EnterCodes() const;
  // What hands the screen back to the shell: normal colours and attributes, the cursor shown,
  // pastes unmarked, and the normal screen (or, on a terminal with only one, the cursor on its
  // last of `rows` rows).
  [[nodiscard]] std::string ExitCodes(int rows) const;
  // Whether a blank in `look` may be drawn by an erase: one that leaves the terminal's default
  // background needs the look to have none of its own, one in a colour needs bce.
  [[nodiscard]] bool ErasesTo(int look) const;
};

// The codes of the terminal set up in terminfo (setupterm), with colours chosen for `palette`
// and NO_COLOR, and glyphs for the character set `charset` (as iconv names it). Made where it is
// kept: the codes are large for a stack frame.
std::unique_ptr<TerminalCodes> ReadTerminalCodes(const std::string& charset, Palette palette);

// A string capability with its delays as padding ("" when the entry lacks it), plain or with its
// numbers filled in.
std::string TerminfoCode(const char* name);
std::string TerminfoCode(const char* name, int first, int second = 0);

}  // namespace compat
