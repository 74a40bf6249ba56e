// A screen model of an xterm-256color terminal, which the tests of the terminal's frames and the
// benchmark replay a program's bytes into: keeps the characters, their colours and attributes,
// the cursor and whether it shows. It knows the sequences that entry and the benchmark's floor
// encoder use; any other sequence is counted as not understood, so that a result built on it is
// not trusted.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace compat::testing {

constexpr int VtRows = 25;
constexpr int VtColumns = 80;
constexpr int DefaultColor = -1;

struct VtLook {
  int foreground = DefaultColor;
  int background = DefaultColor;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const VtLook&) const = default;
};

struct VtCell {
  char32_t character = U' ';
  VtLook look;
  bool operator==(const VtCell&) const = default;
};

// Whether two cells look the same: a blank shows only its background.
bool LookAlike(const VtCell& first, const VtCell& second);

struct VtScreen {
  std::array<std::array<VtCell, VtColumns>, VtRows> cells{};
  int row = 0;  // the cursor, from 0
  int column = 0;
  bool pendingWrap = false;  // the last column was just written: the next character wraps
  bool cursorVisible = true;
  VtLook look;  // the look the next character is written in
  char32_t lastCharacter = U' ';
  int scrollTop = 0;
  int scrollBottom = VtRows - 1;
  int notUnderstood = 0;  // sequences the model does not know
  int scrolls = 0;        // times the screen scrolled, up or down
  // Repeats (rep) of a character of more than one byte in UTF-8, which not every terminal that
  // claims the entry draws: some repeat only one-byte characters, some ignore rep.
  int wideRepeats = 0;
  // Erases fill with the background in force (bce); without, with the default background.
  bool backgroundErase = true;

  // Replays `bytes`, written to the terminal, onto the screen.
  void Replay(std::string_view bytes);
  // The screen shows the same: cells alike, and the cursor where it shows, if it shows.
  [[nodiscard]] bool ShowsAs(const VtScreen& other) const;

 private:
  std::string pending_;  // an escape sequence or a UTF-8 character not yet complete
  void Put(char32_t character);
  void Control(char byte);
  void Escape(std::string_view sequence);
  void ControlSequence(std::string_view sequence);
  void SelectGraphics(std::string_view parameters);
  void SetMode(std::string_view parameters, bool on);
  void Erase(int line, int first, int last);
  void LineFeed();
  void ScrollUp();
  void ReverseIndex();
};

}  // namespace compat::testing
