#include "keys/key_decoder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <optional>
#include <vector>

#include "console/cp437.h"

namespace compat {

namespace {

constexpr char32_t Esc = 0x1B;
constexpr char32_t Bell = 0x07;
constexpr char32_t StringTerminatorFinal = '\\';  // ESC \ ends a control string
// A sequence that runs longer than this without its final byte is garbage, not a key.
constexpr std::size_t LongestSequence = 32;
// Bytes decoded at a time, as iconv's UTF-32 output.
constexpr std::size_t DecodeChunk = 1024;

// What follows Esc to begin a control string: device control, start of string, operating system
// command, privacy message, application program command.
constexpr std::u32string_view StringIntroducers = U"PX]^_";

// The 8-bit controls that begin a sequence or a string, or end one, stand for Esc and the
// character 0x40 below them (0x9B is ESC [); other 8-bit controls mean nothing here.
bool IsEightBitIntroducer(char32_t character) {
  constexpr std::u32string_view Introducers = U"\u008f\u0090\u0098\u009b\u009c\u009d\u009e\u009f";
  return Introducers.find(character) != std::u32string_view::npos;
}
bool IsEightBitControl(char32_t character) { return character >= 0x80 && character <= 0x9F; }

// The PC scan codes of Alt with the letters a to z.
constexpr std::array<int, 26> AltLetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

bool IsLetter(char32_t character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

int AltScanCodeOf(char32_t letter) {
  const char32_t lower = letter >= 'a' ? letter : letter - 'A' + 'a';
  return AltLetterScanCodes.at(lower - 'a');
}

// Ctrl with a letter sends its control code; of those, Enter, Tab and Backspace are keys of
// their own, and a line feed (Ctrl-J, or a pasted line end) counts as Enter.
std::string ControlKeyOf(char32_t code) {
  switch (code) {
    case '\r':
    case '\n':
      return "\r";
    case '\b':
    case 0x7F:
      return "\b";
    default:
      break;
  }
  if (code >= 1 && code <= 26) {
    return {static_cast<char>(code)};
  }
  return "";  // NUL and Ctrl with \ ] ^ _: no key
}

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
std::optional<std::size_t> LetterKey(char32_t final) {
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

bool IsParameter(char32_t character) { return character >= 0x30 && character <= 0x3F; }
bool IsIntermediate(char32_t character) { return character >= 0x20 && character <= 0x2F; }
bool IsFinal(char32_t character) { return character >= 0x40 && character <= 0x7E; }

// The numbers of a parameter string such as "1;5"; an empty field reads as -1.
std::vector<int> Numbers(std::u32string_view parameters) {
  std::vector<int> numbers;
  for (;;) {
    const std::size_t end = parameters.find(';');
    // Parameters are ASCII, so each character is its byte.
    std::string field(parameters.substr(0, end).size(), ' ');
    std::transform(parameters.begin(), parameters.begin() + static_cast<std::ptrdiff_t>(field.size()), field.begin(),
                   [](char32_t character) { return static_cast<char>(character); });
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

}  // namespace

KeyDecoder::KeyDecoder(const std::string& charset) : charset_(iconv_open("UTF-32LE", charset.c_str())) {}

KeyDecoder::~KeyDecoder() {
  if (charset_ != reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    iconv_close(charset_);
  }
}

void KeyDecoder::Feed(std::string_view bytes) {
  undecoded_ += bytes;
  DecodeCharacters();
  std::u32string_view rest = held_;
  while (!rest.empty()) {
    const std::size_t used = DecodeFront(rest);
    if (used == 0) {
      break;
    }
    rest.remove_prefix(used);
  }
  held_.erase(0, held_.size() - rest.size());
}

void KeyDecoder::DecodeCharacters() {
  if (charset_ == reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    for (const char byte : undecoded_) {
      if (static_cast<unsigned char>(byte) < 0x80) {
        Hold(static_cast<unsigned char>(byte));
      }
    }
    undecoded_.clear();
    return;
  }
  std::array<char, DecodeChunk> decoded{};
  while (!undecoded_.empty()) {
    char* input = undecoded_.data();
    std::size_t inputLeft = undecoded_.size();
    char* output = decoded.data();
    std::size_t outputLeft = decoded.size();
    const std::size_t result = iconv(charset_, &input, &inputLeft, &output, &outputLeft);
    const int error = errno;
    for (std::size_t at = 0; at + 4 <= decoded.size() - outputLeft; at += 4) {
      const auto byte = [&decoded, at](std::size_t index) {
        return static_cast<char32_t>(static_cast<unsigned char>(decoded.at(at + index)));
      };
      Hold(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    }
    undecoded_.erase(0, undecoded_.size() - inputLeft);
    if (result != static_cast<std::size_t>(-1) || error == EINVAL) {
      return;  // all decoded, or the rest is the start of a character still to come
    }
    if (error == EILSEQ) {
      undecoded_.erase(0, 1);  // not a character of this set: drop the byte and go on after it
    }
  }
}

void KeyDecoder::Hold(char32_t character) {
  if (IsEightBitIntroducer(character)) {
    held_ += Esc;
    held_ += static_cast<char32_t>(character - 0x40);
  } else if (!IsEightBitControl(character)) {
    held_ += character;
  }
}

void KeyDecoder::Idle(int milliseconds) {
  if (milliseconds < EscDelayMs) {
    return;
  }
  if (held_.size() == 1 && held_.front() == Esc) {
    EmitCharacter(Esc);
  } else if (held_.size() == 2 && held_.front() == Esc && IsLetter(held_.back())) {
    // Alt with O, P or X, held as the start of a longer sequence until now.
    EmitScanCode(AltScanCodeOf(held_.back()));
  }
  held_.clear();
  undecoded_.clear();
  if (charset_ != reinterpret_cast<iconv_t>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    iconv(charset_, nullptr, nullptr, nullptr, nullptr);
  }
  skipping_ = false;
  inString_ = false;
}

std::string KeyDecoder::TakeKey() {
  if (keys_.empty()) {
    return "";
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

std::size_t KeyDecoder::DecodeFront(std::u32string_view characters) {
  const char32_t character = characters.front();
  if (inString_) {
    return SkipString(characters);
  }
  if (skipping_) {
    if (IsParameter(character) || IsIntermediate(character)) {
      return 1;
    }
    skipping_ = false;
    if (IsFinal(character)) {
      return 1;
    }
  }
  if (character == Esc) {
    return DecodeEscape(characters);
  }
  if (character >= ' ' && character != 0x7F) {
    EmitCharacter(character);
  } else if (std::string key = ControlKeyOf(character); !key.empty()) {
    Emit(std::move(key));
  }
  return 1;
}

std::size_t KeyDecoder::SkipString(std::u32string_view characters) {
  const std::size_t end = characters.find_first_of(U"\u0007\u001b");
  if (end == std::u32string_view::npos) {
    return characters.size();
  }
  if (end > 0) {
    return end;  // the string's text goes; what ends it is looked at next
  }
  if (characters.front() == Bell) {
    inString_ = false;
    return 1;
  }
  if (characters.size() < 2) {
    return 0;  // Esc last: ST, or the start of what comes after the string
  }
  inString_ = false;
  // An Esc that does not make ST ends the string and begins a key of its own.
  return characters[1] == StringTerminatorFinal ? 2 : DecodeEscape(characters);
}

std::size_t KeyDecoder::DecodeEscape(std::u32string_view characters) {
  if (characters.size() < 2) {
    return 0;
  }
  const char32_t introducer = characters[1];
  if (StringIntroducers.find(introducer) != std::u32string_view::npos) {
    if (characters.size() < 3) {
      return 0;  // Alt with P or X until more comes before the Esc delay
    }
    if (characters[2] != Esc || !IsLetter(introducer)) {
      inString_ = true;
      return 2;
    }
    // An Esc straight after would end the string at once: this was Alt with P or X.
  }
  if (introducer != '[' && introducer != 'O') {
    if (IsLetter(introducer)) {
      EmitScanCode(AltScanCodeOf(introducer));
      return 2;
    }
    if (IsParameter(introducer) || IsIntermediate(introducer) || IsFinal(introducer)) {
      // Alt with a character other than a letter: no key of its own here.
      return 2;
    }
    // Esc, then another key (Esc again, a control key or a character) right behind it.
    EmitCharacter(Esc);
    return 1;
  }
  if (introducer == '[' && characters.size() >= 3 && characters[2] == '[') {
    // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
    if (characters.size() < 4) {
      return 0;
    }
    const char32_t final = characters[3];
    if (!IsFinal(final)) {
      return 3;
    }
    if (final >= 'A' && final <= 'E') {
      EmitScanCode(ExtendedKeys.at(F1 + static_cast<std::size_t>(final - 'A')).plain);
    }
    return 4;
  }
  std::size_t end = 2;
  while (end < characters.size() && (IsParameter(characters[end]) || IsIntermediate(characters[end]))) {
    ++end;
  }
  if (end - 2 > LongestSequence) {
    skipping_ = true;
    return end;
  }
  if (end == characters.size()) {
    return 0;
  }
  if (!IsFinal(characters[end])) {
    // Broken off by a character that belongs to no sequence: drop what came before it.
    return end;
  }
  const std::u32string_view parameters = characters.substr(2, end - 2);
  if (introducer == '[') {
    DecodeControlSequence(parameters, characters[end]);
  } else {
    DecodeSingleShift(parameters, characters[end]);
  }
  return end + 1;
}

void KeyDecoder::DecodeControlSequence(std::u32string_view parameters, char32_t final) {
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

void KeyDecoder::DecodeSingleShift(std::u32string_view parameters, char32_t final) {
  const std::vector<int> numbers = Numbers(parameters);
  if (numbers.size() > 2) {
    return;
  }
  const int modifier = numbers.empty() ? 1 : numbers.back();
  if (final == 'M') {
    Emit("\r");  // keypad Enter
  } else if (const auto key = LetterKey(final)) {
    EmitScanCode(ScanCodeOf(*key, modifier));
  } else if (const std::size_t index = KeypadFinals.find(static_cast<char>(final)); index != std::string_view::npos) {
    Emit(std::string(1, KeypadCharacters.at(index)));
  }
}

void KeyDecoder::EmitScanCode(int scanCode) { Emit(std::string{'\0', static_cast<char>(scanCode)}); }

void KeyDecoder::EmitCharacter(char32_t character) {
  if (character < 0x80) {
    Emit(std::string(1, static_cast<char>(character)));
  } else if (const auto code = CodeOfTyped(character)) {
    Emit(std::string(1, static_cast<char>(*code)));
  }
}

}  // namespace compat
