// The keys a terminal sends as a control character or an escape sequence, as one table of rows:
// the key's name as a browser gives it, the bytes a terminal sends for it with no modifier held,
// and the key text the console gets. The key decoder reads sequences by this table, and the
// browser's keyboard writes the same bytes from it. Pure.
#pragma once

#include <string>
#include <string_view>

namespace compat {

// The modifiers held with a key, as bits: xterm's modifier parameter is 1 plus them, and the
// browser page sends them so.
enum KeyModifier : int {
  ShiftHeld = 1,
  AltHeld = 2,
  CtrlHeld = 4,
  MetaHeld = 8,
};

// What the console gets for a key: a character whatever the modifiers, or, for a key without one,
// character 0 and its PC scan code, which differs with Shift, Ctrl or Alt held.
struct KeyText {
  char character = 0;
  int plain = 0;
  int shift = 0;
  int ctrl = 0;
  int alt = 0;
};

struct KeySequence {
  std::string_view name;   // as a browser names the key that sends this form; "" for other forms
  std::string_view bytes;  // what a terminal sends for the key with no modifier held
  KeyText key;
};

// Shift with Tab: a sequence of its own, not Tab's with a modifier.
inline constexpr std::string_view ShiftTabBytes = "\x1b[Z";

// The PC scan code of Alt with `letter` (a to z in either case), which a terminal sends as Esc and
// the letter.
int AltScanCodeOf(char letter);

// The row whose bytes are `bytes`, or nullptr.
const KeySequence* SequenceOfBytes(std::string_view bytes);
// The row of the key a browser names `name`, or nullptr.
const KeySequence* SequenceNamed(std::string_view name);

// The key text of `key` with xterm's modifier parameter `modifier` (1 or less: none held); Alt
// (or Meta) counts before Ctrl before Shift, as on the PC keyboard.
std::string KeyTextOf(const KeyText& key, int modifier);

// The form of an escape sequence (a row's bytes) with `modifiers` held, as xterm sends it:
// CSI number ; 1 + modifiers final, the number 1 where the plain form has none. With no modifier,
// or for a single control character, the bytes as they are.
std::string WithModifiers(std::string_view bytes, int modifiers);

}  // namespace compat
