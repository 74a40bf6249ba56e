#include "web/browser_keyboard.h"

#include <cstddef>

#include "console/utf8.h"

namespace compat {

namespace {

// True when `key` is one character in UTF-8, as the browser names a key that types one.
bool IsOneCharacter(std::string_view key) {
  if (key.empty()) {
    return false;
  }
  const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(key.front()));
  return length != 0 && key.size() == length;
}

std::string CharacterBytes(std::string_view key, int modifiers) {
  const char first = key.front();
  if ((modifiers & CtrlHeld) != 0 && key.size() == 1 && first >= '@' && first <= '~') {
    return {static_cast<char>(first & 0x1F)};
  }
  // Alt with a letter is Esc and the letter, as a terminal sends it; a character Alt picks (a
  // Mac's Option key types many) is typed as it is.
  if ((modifiers & (AltHeld | MetaHeld)) != 0 && key.size() == 1) {
    return "\x1b" + std::string(key);
  }
  return std::string(key);
}

}  // namespace

std::string TerminalBytesOf(std::string_view key, int modifiers) {
  if (IsOneCharacter(key)) {
    return CharacterBytes(key, modifiers);
  }
  if (key == "Tab" && (modifiers & ShiftHeld) != 0) {
    return std::string(ShiftTabBytes);
  }
  if (const KeySequence* row = SequenceNamed(key)) {
    return WithModifiers(row->bytes, modifiers);
  }
  return "";
}

void BrowserKeyboard::Press(std::string_view key, int modifiers) {
  decoder_.Feed(TerminalBytesOf(key, modifiers));
  // A browser event is a whole key: a lone Esc is the Esc key at once.
  decoder_.Idle(KeyDecoder::EscDelayMs);
}

}  // namespace compat
