/*
 * Maps between the byte sequences of keys and the console's key texts through one constant table.
 * A lookup by bytes or by browser name yields a row; KeyTextOf then turns the row's key and a
 * modifier parameter into text, while WithModifiers turns the row's bytes and modifier bits into
 * the sequence to send. Letters with Alt have no rows and take their scan codes from an array of
 * their own.
 */
#include "keys/key_sequences.h"

#include <array>

namespace compat {

namespace {

// The scan codes stay 0 and go unread, since KeyTextOf returns a nonzero character before it looks
// at them.
constexpr KeyText Typed(char character) { return {character}; }
// The leading 0 is what marks a scan code key for KeyTextOf. The four codes share one type, so a
// swapped pair would compile unnoticed.
constexpr KeyText Scanned(int plain, int shift, int ctrl, int alt) { return {0, plain, shift, ctrl, alt}; }

constexpr KeyText Enter = Typed('\r');
constexpr KeyText Backspace = Typed('\b');
// Shift repeats the plain code here and in the other cursor and editing keys, so the console
// cannot tell Shift with Up from Up.
constexpr KeyText Up = Scanned(72, 72, 141, 152);
constexpr KeyText Down = Scanned(80, 80, 145, 160);
constexpr KeyText Left = Scanned(75, 75, 115, 155);
constexpr KeyText Right = Scanned(77, 77, 116, 157);
constexpr KeyText Home = Scanned(71, 71, 119, 151);
constexpr KeyText End = Scanned(79, 79, 117, 159);
constexpr KeyText PageUp = Scanned(73, 73, 132, 153);
constexpr KeyText PageDown = Scanned(81, 81, 118, 161);
constexpr KeyText Insert = Scanned(82, 82, 146, 162);
constexpr KeyText Delete = Scanned(83, 83, 147, 163);
constexpr KeyText F1 = Scanned(59, 84, 94, 104);
constexpr KeyText F2 = Scanned(60, 85, 95, 105);
constexpr KeyText F3 = Scanned(61, 86, 96, 106);
constexpr KeyText F4 = Scanned(62, 87, 97, 107);
constexpr KeyText F5 = Scanned(63, 88, 98, 108);
constexpr KeyText F6 = Scanned(64, 89, 99, 109);
constexpr KeyText F7 = Scanned(65, 90, 100, 110);
constexpr KeyText F8 = Scanned(66, 91, 101, 111);
constexpr KeyText F9 = Scanned(67, 92, 102, 112);
constexpr KeyText F10 = Scanned(68, 93, 103, 113);
// F11 and F12 stand outside the runs of F1 to F10, where each code is one above the key before.
constexpr KeyText F11 = Scanned(133, 135, 137, 139);
constexpr KeyText F12 = Scanned(134, 136, 138, 140);
// Four equal codes, because Shift is already told by the bytes: a modifier parameter changes
// nothing.
constexpr KeyText ShiftTab = Scanned(15, 15, 15, 15);

// Rows with an empty name serve decoding only, as SequenceNamed cannot find them. Bytes must be
// unique, or the later row is never reached.
constexpr auto Table = std::to_array<KeySequence>({
    // Control characters that are keys of their own; a line feed (Ctrl-J, a pasted line end) is
    // Enter. Other control codes 1 to 26 are Ctrl with a letter, and stand for themselves.
    {"Enter", "\r", Enter},
    {"", "\n", Enter},
    {"Backspace", "\x7f", Backspace},
    {"", "\b", Backspace},
    {"Tab", "\t", Typed('\t')},
    {"Escape", "\x1b", Typed('\x1b')},
    // The cursor keys, in their normal and their application forms.
    {"ArrowUp", "\x1b[A", Up},
    {"ArrowDown", "\x1b[B", Down},
    {"ArrowRight", "\x1b[C", Right},
    {"ArrowLeft", "\x1b[D", Left},
    {"Home", "\x1b[H", Home},
    {"End", "\x1b[F", End},
    {"", "\x1bOA", Up},
    {"", "\x1bOB", Down},
    {"", "\x1bOC", Right},
    {"", "\x1bOD", Left},
    {"", "\x1bOH", Home},
    {"", "\x1bOF", End},
    // F1 to F4, and the CSI form their modified sequences take.
    {"F1", "\x1bOP", F1},
    {"F2", "\x1bOQ", F2},
    {"F3", "\x1bOR", F3},
    {"F4", "\x1bOS", F4},
    {"", "\x1b[P", F1},
    {"", "\x1b[Q", F2},
    {"", "\x1b[R", F3},
    {"", "\x1b[S", F4},
    // The keys that send CSI number ~.
    {"", "\x1b[1~", Home},
    {"Insert", "\x1b[2~", Insert},
    {"Delete", "\x1b[3~", Delete},
    {"", "\x1b[4~", End},
    {"PageUp", "\x1b[5~", PageUp},
    {"PageDown", "\x1b[6~", PageDown},
    {"", "\x1b[7~", Home},
    {"", "\x1b[8~", End},
    {"", "\x1b[11~", F1},
    {"", "\x1b[12~", F2},
    {"", "\x1b[13~", F3},
    {"", "\x1b[14~", F4},
    {"F5", "\x1b[15~", F5},
    {"F6", "\x1b[17~", F6},
    {"F7", "\x1b[18~", F7},
    {"F8", "\x1b[19~", F8},
    {"F9", "\x1b[20~", F9},
    {"F10", "\x1b[21~", F10},
    {"F11", "\x1b[23~", F11},
    {"F12", "\x1b[24~", F12},
    // The Linux console's F1 to F5.
    {"", "\x1b[[A", F1},
    {"", "\x1b[[B", F2},
    {"", "\x1b[[C", F3},
    {"", "\x1b[[D", F4},
    {"", "\x1b[[E", F5},
    {"", ShiftTabBytes, ShiftTab},
    // The keypad in application mode: Enter, the digits and the operators around them.
    {"", "\x1bOM", Enter},
    {"", "\x1bOp", Typed('0')},
    {"", "\x1bOq", Typed('1')},
    {"", "\x1bOr", Typed('2')},
    {"", "\x1bOs", Typed('3')},
    {"", "\x1bOt", Typed('4')},
    {"", "\x1bOu", Typed('5')},
    {"", "\x1bOv", Typed('6')},
    {"", "\x1bOw", Typed('7')},
    {"", "\x1bOx", Typed('8')},
    {"", "\x1bOy", Typed('9')},
    {"", "\x1bOj", Typed('*')},
    {"", "\x1bOk", Typed('+')},
    {"", "\x1bOl", Typed(',')},
    {"", "\x1bOm", Typed('-')},
    {"", "\x1bOn", Typed('.')},
    {"", "\x1bOo", Typed('/')},
    {"", "\x1bOX", Typed('=')},
});

// By the letters a to z.
constexpr std::array<int, 26> AltLetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// Gives the first match in table order. The pointer stays valid for the whole run, since the table
// is a constant with static storage.
template <typename Matches>
const KeySequence* FindRow(Matches matches) {
  for (const KeySequence& row : Table) {
    if (matches(row)) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace

// Takes letters only: for another character the index falls outside 0 to 25 and at() throws.
int AltScanCodeOf(char letter) {
  // Capitals come before small letters in ASCII, so anything below 'a' is taken as a capital: 'X'
  // becomes 'x', index 23, scan code 45.
  const char lower = letter >= 'a' ? letter : static_cast<char>(letter - 'A' + 'a');
  return AltLetterScanCodes.at(static_cast<std::size_t>(lower - 'a'));
}

const KeySequence* SequenceOfBytes(std::string_view bytes) {
  return FindRow([bytes](const KeySequence& row) { return row.bytes == bytes; });
}

const KeySequence* SequenceNamed(std::string_view name) {
  // Without the test for an empty name, the search would stop at the line feed row, the first one
  // without a name.
  return name.empty() ? nullptr : FindRow([name](const KeySequence& row) { return row.name == name; });
}

std::string KeyTextOf(const KeyText& key, int modifier) {
  if (key.character != 0) {
    return {key.character};
  }
  // The parameter is 1 plus the held bits, so 5 gives 4, Ctrl. An empty field, read as -1, counts
  // as none held.
  const int held = modifier > 1 ? modifier - 1 : 0;
  int scanCode = key.plain;
  // The order of the tests decides combinations: parameter 7 holds Ctrl and Alt, and Delete then
  // gives 163, not 147.
  if ((held & (AltHeld | MetaHeld)) != 0) {
    scanCode = key.alt;
  } else if ((held & CtrlHeld) != 0) {
    scanCode = key.ctrl;
  } else if ((held & ShiftHeld) != 0) {
    scanCode = key.shift;
  }
  // The braces build a string of two characters; made from a C string, it would end at the zero.
  return {'\0', static_cast<char>(scanCode)};
}

std::string WithModifiers(std::string_view bytes, int modifiers) {
  const int held = modifiers & (ShiftHeld | AltHeld | CtrlHeld | MetaHeld);
  // The length test also keeps the subtraction below from wrapping round for a single control
  // character.
  if (held == 0 || bytes.size() < 3) {
    return std::string(bytes);
  }
  // Between the introducer and the final byte: the key's number, if its plain form has one.
  std::string_view number = bytes.substr(2, bytes.size() - 3);
  // xterm's form needs a first number before the modifier: F1, ESC O P, becomes ESC [ 1 ; 2 P with
  // Shift.
  if (number.empty()) {
    number = "1";
  }
  // The introducer is written as ESC [ even where the plain form has ESC O, which is why F1 to F4
  // also have rows in that form. Delete with Ctrl gives ESC [ 3 ; 5 ~.
  return "\x1b[" + std::string(number) + ";" + std::to_string(1 + held) + bytes.back();
}

}  // namespace compat
