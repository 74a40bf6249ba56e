/*
 * Checks how key presses named by a browser page become the key texts the program reads. Press
 * takes the page's name for a key and the modifiers held with it, and HasKey and TakeKey then hand
 * out the results. One test runs a table of keys, with a fresh keyboard for each row; the other
 * covers the queue itself, its order and what it gives when empty.
 */
#include "web/browser_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace compat {
namespace {

// The leading NUL is part of the key text, so the string is built from a list of two characters;
// made from a C string it would come out empty.
std::string Scan(int code) { return std::string{'\0', static_cast<char>(code)}; }

struct KeyCase {
  const char* key;
  int modifiers;
  // An empty list means that the key must type nothing.
  std::vector<std::string> keyTexts;
};

// What the terminal gives for the same key (see key_decoder_test.cpp for its sequences).
const std::vector<KeyCase>& KeyCases() {
  static const std::vector<KeyCase> cases = {
      {"a", 0, {"a"}},
      {"Z", ShiftHeld, {"Z"}},
      {" ", 0, {" "}},
      {"5", 0, {"5"}},
      {"\xc3\xa9", 0, {"\x82"}},          // é is code 130
      {"\xc2\xa3", ShiftHeld, {"\x9c"}},  // £ is code 156
      {"\xe2\x82\xac", 0, {}},            // € is not in code page 437
      {"\xe2\x98\xba", 0, {}},            // ☺ stands for code 1, a control code: not typed
      {"Enter", 0, {"\r"}},
      {"Backspace", 0, {"\b"}},
      {"Escape", 0, {"\x1b"}},
      {"Tab", 0, {"\t"}},
      {"Tab", ShiftHeld, {Scan(15)}},
      {"ArrowUp", 0, {Scan(72)}},
      {"ArrowDown", 0, {Scan(80)}},
      {"ArrowLeft", 0, {Scan(75)}},
      {"ArrowRight", 0, {Scan(77)}},
      {"ArrowLeft", CtrlHeld, {Scan(115)}},
      {"ArrowUp", AltHeld, {Scan(152)}},
      {"Home", 0, {Scan(71)}},
      {"End", 0, {Scan(79)}},
      {"PageUp", 0, {Scan(73)}},
      {"PageDown", CtrlHeld, {Scan(118)}},
      {"Insert", 0, {Scan(82)}},
      {"Delete", 0, {Scan(83)}},
      {"F1", 0, {Scan(59)}},
      {"F4", 0, {Scan(62)}},
      {"F5", 0, {Scan(63)}},
      {"F10", 0, {Scan(68)}},
      {"F11", 0, {Scan(133)}},
      {"F12", 0, {Scan(134)}},
      {"F1", ShiftHeld, {Scan(84)}},
      {"F5", CtrlHeld, {Scan(98)}},
      {"F12", AltHeld, {Scan(140)}},
      {"x", AltHeld, {Scan(45)}},
      {"\xc3\xa5", AltHeld, {"\x86"}},  // å, as a Mac's Option+A types it, is code 134
      {"a", CtrlHeld, {"\x01"}},
      {"Shift", ShiftHeld, {}},
      {"Unidentified", 0, {}},
      {"Dead", 0, {}},
      {"F13", 0, {}},
      {"", 0, {}},
  };
  return cases;
}

TEST(BrowserKeyboard, GivesTheTerminalsKeyTextForEachKey) {
  for (const KeyCase& c : KeyCases()) {
    BrowserKeyboard keyboard;
    keyboard.Press(c.key, c.modifiers);
    std::vector<std::string> keyTexts;
    // Draining the queue, not taking just one key, makes a surplus text fail the row as a missing
    // one does.
    while (keyboard.HasKey()) {
      keyTexts.push_back(keyboard.TakeKey());
    }
    EXPECT_EQ(keyTexts, c.keyTexts) << c.key << " with modifiers " << c.modifiers;
  }
}

TEST(BrowserKeyboard, KeepsKeysInTheOrderPressed) {
  BrowserKeyboard keyboard;
  keyboard.Press("Escape", 0);
  // In a terminal Esc, [ and A in a row are the Up key's sequence; pressed here they must stay
  // three keys.
  keyboard.Press("[", 0);
  keyboard.Press("A", ShiftHeld);
  EXPECT_EQ(keyboard.TakeKey(), "\x1b");
  EXPECT_EQ(keyboard.TakeKey(), "[");
  EXPECT_EQ(keyboard.TakeKey(), "A");
  EXPECT_EQ(keyboard.TakeKey(), "");
}

}  // namespace
}  // namespace compat
