#include "terminal/key_decoder.h"

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "console/cp437.h"

namespace compat {

namespace {

constexpr char Esc = '\x1b';
// A sequence that runs longer than this without its final byte is garbage, not a key.
constexpr std::size_t LongestSequence = 32;

// Keys without a character, with their PC scan codes plain and with Shift, Ctrl or Alt held.
struct ExtendedKey {
  int plain;
  int shift;
  int ctrl;
  int alt;
};

enum KeyIndex : std::size_t { Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete, F1 };

constexpr std::array<ExtendedKey, 22> ExtendedKeys = {{
    {72, 72, 141, 152},    // Up
    {80, 80, 145, 160},    // Down
    {75, 75, 115, 155},    // Left
    {77, 77, 116, 157},    // Right
    {71, 71, 119, 151},    // Home
    {79, 79, 117, 159},    // End
    {73, 73, 132, 153},    // PgUp
    {81, 81, 118, 161},    // PgDn
    {82, 82, 146, 162},    // Ins
    {83, 83, 147, 163},    // Del
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     //
    {61, 86, 96, 106},     //
    {62, 87, 97, 107},     //
    {63, 88, 98, 108},     //
    {64, 89, 99, 109},     //
    {65, 90, 100, 110},    //
    {66, 91, 101, 111},    //
    {67, 92, 102, 112},    //
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
}};

constexpr int ShiftTabScanCode = 15;

// The number in `ESC [ n ~` of each key.
struct TildeKey {
  int number;
  std::size_t key;
};
constexpr std::array<TildeKey, 20> TildeKeys = {{
    {1, Home},    {2, Insert},  {3, Delete},  {4, End},     {5, PageUp},   {6, PageDown}, {7, Home},
    {8, End},     {11, F1},     {12, F1 + 1}, {13, F1 + 2}, {14, F1 + 3},  {15, F1 + 4},  {17, F1 + 5},
    {18, F1 + 6}, {19, F1 + 7}, {20, F1 + 8}, {21, F1 + 9}, {23, F1 + 10}, {24, F1 + 11},
}};

// Keys whose sequence ends in a letter: `ESC [ A`, `ESC O P` and their modified forms.
std::optional<std::size_t> LetterKey(char final) {
  switch (final) {
    case 'A':
      return Up;
    case 'B':
      return Down;
    case 'C':
      return Right;
    case 'D':
      return Left;
    case 'H':
      return Home;
    case 'F':
      return End;
    case 'P':
      return F1;
    case 'Q':
      return F1 + 1;
    case 'R':
      return F1 + 2;
    case 'S':
      return F1 + 3;
    default:
      return std::nullopt;
  }
}

// Keypad keys in application mode, `ESC O p` to `ESC O y` and the operators around them.
constexpr std::string_view KeypadFinals = "pqrstuvwxyjklmnoX";
constexpr std::string_view KeypadCharacters = "0123456789*+,-./=";

bool IsParameter(char byte) { return byte >= 0x30 && byte <= 0x3F; }
bool IsIntermediate(char byte) { return byte >= 0x20 && byte <= 0x2F; }
bool IsFinal(char byte) { return byte >= 0x40 && byte <= 0x7E; }

// The numbers of a parameter string such as "1;5"; an empty field reads as -1.
std::vector<int> Numbers(std::string_view parameters) {
  std::vector<int> numbers;
  for (;;) {
    const std::size_t end = parameters.find(';');
    const std::string_view field = parameters.substr(0, end);
    int number = -1;
    if (!field.empty()) {
      const auto [rest, error] = std::from_chars(field.data(), field.data() + field.size(), number);
      if (error != std::errc{} || rest != field.data() + field.size()) {
        return {};
      }
    }
    numbers.push_back(number);
    if (end == std::string_view::npos) {
      return numbers;
    }
    parameters.remove_prefix(end + 1);
  }
}

// The scan code of a key with an xterm modifier parameter (1 plain, then 1 + Shift 1, Alt 2,
// Ctrl 4, Meta 8); Alt counts before Ctrl before Shift, as on the PC keyboard.
int ScanCodeOf(std::size_t key, int modifier) {
  const ExtendedKey& codes = ExtendedKeys.at(key);
  const int held = modifier > 1 ? modifier - 1 : 0;
  if ((held & (2 | 8)) != 0) {
    return codes.alt;
  }
  if ((held & 4) != 0) {
    return codes.ctrl;
  }
  if ((held & 1) != 0) {
    return codes.shift;
  }
  return codes.plain;
}

// The length of a UTF-8 sequence from its first byte, with the range its second byte must lie in
// (which rules out overlong forms, surrogates and code points past U+10FFFF); 0 for a byte that
// cannot start one.
struct Utf8Start {
  std::size_t length;
  unsigned char low;
  unsigned char high;
};

Utf8Start Utf8StartOf(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    return {2, 0x80, 0xBF};
  }
  if (lead == 0xE0) {
    return {3, 0xA0, 0xBF};
  }
  if (lead == 0xED) {
    return {3, 0x80, 0x9F};
  }
  if (lead >= 0xE1 && lead <= 0xEF) {
    return {3, 0x80, 0xBF};
  }
  if (lead == 0xF0) {
    return {4, 0x90, 0xBF};
  }
  if (lead >= 0xF1 && lead <= 0xF3) {
    return {4, 0x80, 0xBF};
  }
  if (lead == 0xF4) {
    return {4, 0x80, 0x8F};
  }
  return {0, 0, 0};
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  held_ += bytes;
  std::string_view rest = held_;
  while (!rest.empty()) {
    const std::size_t used = DecodeFront(rest);
    if (used == 0) {
      break;
    }
    rest.remove_prefix(used);
  }
  held_.erase(0, held_.size() - rest.size());
}

void KeyDecoder::Idle(int milliseconds) {
  if (milliseconds < EscDelayMs) {
    return;
  }
  if (held_ == std::string_view(&Esc, 1)) {
    Emit(std::string(1, Esc));
  }
  held_.clear();
  skipping_ = false;
}

std::string KeyDecoder::TakeKey() {
  if (keys_.empty()) {
    return "";
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::size_t KeyDecoder::DecodeFront(std::string_view bytes) {
  const auto byte = static_cast<unsigned char>(bytes.front());
  if (skipping_) {
    if (IsParameter(bytes.front()) || IsIntermediate(bytes.front())) {
      return 1;
    }
    skipping_ = false;
    if (IsFinal(bytes.front())) {
      return 1;
    }
  }
  if (byte == Esc) {
    return DecodeEscape(bytes);
  }
  if (byte >= 0x80) {
    return DecodeUtf8(bytes);
  }
  switch (byte) {
    case '\r':
    case '\n':
      Emit("\r");
      break;
    case '\b':
    case 0x7F:
      Emit("\b");
      break;
    case '\t':
      Emit("\t");
      break;
    default:
      if (byte >= ' ') {
        Emit(std::string(1, static_cast<char>(byte)));
      }
  }
  return 1;
}

std::size_t KeyDecoder::DecodeEscape(std::string_view bytes) {
  if (bytes.size() < 2) {
    return 0;
  }
  const char introducer = bytes[1];
  if (introducer != '[' && introducer != 'O') {
    if (IsParameter(introducer) || IsIntermediate(introducer) || IsFinal(introducer)) {
      // Alt with a character: no key of its own here.
      return 2;
    }
    // Esc, then another key (Esc again, a control key or a UTF-8 character) right behind it.
    Emit(std::string(1, Esc));
    return 1;
  }
  if (introducer == '[' && bytes.size() >= 3 && bytes[2] == '[') {
    // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
    if (bytes.size() < 4) {
      return 0;
    }
    const char final = bytes[3];
    if (!IsFinal(final)) {
      return 3;
    }
    if (final >= 'A' && final <= 'E') {
      EmitScanCode(ExtendedKeys.at(F1 + static_cast<std::size_t>(final - 'A')).plain);
    }
    return 4;
  }
  std::size_t end = 2;
  while (end < bytes.size() && (IsParameter(bytes[end]) || IsIntermediate(bytes[end]))) {
    ++end;
  }
  if (end - 2 > LongestSequence) {
    skipping_ = true;
    return end;
  }
  if (end == bytes.size()) {
    return 0;
  }
  if (!IsFinal(bytes[end])) {
    // Broken off by a byte that belongs to no sequence: drop what came before it.
    return end;
  }
  const std::string_view parameters = bytes.substr(2, end - 2);
  if (introducer == '[') {
    DecodeControlSequence(parameters, bytes[end]);
  } else {
    DecodeSingleShift(parameters, bytes[end]);
  }
  return end + 1;
}

void KeyDecoder::DecodeControlSequence(std::string_view parameters, char final) {
  const std::vector<int> numbers = Numbers(parameters);
  if (numbers.empty() || numbers.size() > 2) {
    return;  // private forms (ESC [ ? ...), intermediates, reports: not keys
  }
  const int first = numbers.front();
  const int modifier = numbers.size() == 2 ? numbers.back() : 1;
  if (final == '~') {
    for (const auto& [number, key] : TildeKeys) {
      if (number == first) {
        EmitScanCode(ScanCodeOf(key, modifier));
      }
    }
    return;
  }
  if (first != -1 && first != 1) {
    return;  // e.g. a cursor position report, ESC [ 12 ; 40 R
  }
  if (final == 'Z') {
    EmitScanCode(ShiftTabScanCode);
  } else if (const auto key = LetterKey(final)) {
    EmitScanCode(ScanCodeOf(*key, modifier));
  }
}

void KeyDecoder::DecodeSingleShift(std::string_view parameters, char final) {
  const std::vector<int> numbers = Numbers(parameters);
  if (numbers.size() > 2) {
    return;
  }
  const int modifier = numbers.empty() ? 1 : numbers.back();
  if (final == 'M') {
    Emit("\r");  // keypad Enter
  } else if (const auto key = LetterKey(final)) {
    EmitScanCode(ScanCodeOf(*key, modifier));
  } else if (const std::size_t index = KeypadFinals.find(final); index != std::string_view::npos) {
    Emit(std::string(1, KeypadCharacters.at(index)));
  }
}

std::size_t KeyDecoder::DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  const Utf8Start start = Utf8StartOf(lead);
  if (start.length == 0) {
    return 1;
  }
  char32_t character = lead & (0xFF >> (start.length + 1));
  for (std::size_t index = 1; index < start.length; ++index) {
    if (index >= bytes.size()) {
      return 0;
    }
    const auto next = static_cast<unsigned char>(bytes[index]);
    const unsigned char low = index == 1 ? start.low : 0x80;
    const unsigned char high = index == 1 ? start.high : 0xBF;
    if (next < low || next > high) {
      return index;
    }
    character = (character << 6) | (next & 0x3F);
  }
  EmitCharacter(character);
  return start.length;
}

void KeyDecoder::EmitScanCode(int scanCode) { Emit(std::string{'\0', static_cast<char>(scanCode)}); }

void KeyDecoder::EmitCharacter(char32_t character) {
  if (const auto code = CodeOfTyped(character)) {
    Emit(std::string(1, static_cast<char>(*code)));
  }
}

}  // namespace compat
