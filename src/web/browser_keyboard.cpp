#include "web/browser_keyboard.h"

#include <array>
#include <cstddef>

namespace compat {

namespace {

// Keys named by the browser, with the xterm sequence each sends plain, and the number and final
// byte of its form with a modifier, CSI number ; modifier final.
struct NamedKey {
  std::string_view name;
  std::string_view plain;
  int number;
  char final;
};

constexpr std::array<NamedKey, 22> NamedKeys = {{
    {"ArrowUp", "\x1b[A", 1, 'A'},   {"ArrowDown", "\x1b[B", 1, 'B'}, {"ArrowRight", "\x1b[C", 1, 'C'},
    {"ArrowLeft", "\x1b[D", 1, 'D'}, {"Home", "\x1b[H", 1, 'H'},      {"End", "\x1b[F", 1, 'F'},
    {"Insert", "\x1b[2~", 2, '~'},   {"Delete", "\x1b[3~", 3, '~'},   {"PageUp", "\x1b[5~", 5, '~'},
    {"PageDown", "\x1b[6~", 6, '~'}, {"F1", "\x1bOP", 1, 'P'},        {"F2", "\x1bOQ", 1, 'Q'},
    {"F3", "\x1bOR", 1, 'R'},        {"F4", "\x1bOS", 1, 'S'},        {"F5", "\x1b[15~", 15, '~'},
    {"F6", "\x1b[17~", 17, '~'},     {"F7", "\x1b[18~", 18, '~'},     {"F8", "\x1b[19~", 19, '~'},
    {"F9", "\x1b[20~", 20, '~'},     {"F10", "\x1b[21~", 21, '~'},    {"F11", "\x1b[23~", 23, '~'},
    {"F12", "\x1b[24~", 24, '~'},
}};

// Keys that send one control character.
struct ControlKey {
  std::string_view name;
  std::string_view bytes;
};
constexpr std::array<ControlKey, 4> ControlKeys = {{
    {"Enter", "\r"},
    {"Backspace", "\x7f"},
    {"Tab", "\t"},
    {"Escape", "\x1b"},
}};

// True when `key` is one character in UTF-8, as the browser names a key that types one.
bool IsOneCharacter(std::string_view key) {
  if (key.empty()) {
    return false;
  }
  const auto lead = static_cast<unsigned char>(key.front());
  std::size_t length = 1;
  if (lead >= 0xF0) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC0) {
    length = 2;
  }
  return key.size() == length;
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

std::string NamedKeyBytes(const NamedKey& key, int modifiers) {
  const int held = modifiers & (ShiftHeld | AltHeld | CtrlHeld | MetaHeld);
  if (held == 0) {
    return std::string(key.plain);
  }
  return "\x1b[" + std::to_string(key.number) + ";" + std::to_string(1 + held) + key.final;
}

}  // namespace

std::string TerminalBytesOf(std::string_view key, int modifiers) {
  if (IsOneCharacter(key)) {
    return CharacterBytes(key, modifiers);
  }
  if (key == "Tab" && (modifiers & ShiftHeld) != 0) {
    return "\x1b[Z";
  }
  for (const ControlKey& control : ControlKeys) {
    if (control.name == key) {
      return std::string(control.bytes);
    }
  }
  for (const NamedKey& named : NamedKeys) {
    if (named.name == key) {
      return NamedKeyBytes(named, modifiers);
    }
  }
  return "";
}

void BrowserKeyboard::Press(std::string_view key, int modifiers) {
  decoder_.Feed(TerminalBytesOf(key, modifiers));
  // A browser event is a whole key: a lone Esc is the Esc key at once.
  decoder_.Idle(KeyDecoder::EscDelayMs);
}

}  // namespace compat
