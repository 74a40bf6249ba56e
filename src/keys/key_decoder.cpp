#include "keys/key_decoder.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "console/cp437.h"
#include "keys/key_sequences.h"
#include "keys/sequence_parameters.h"

namespace compat {

namespace {

constexpr char32_t Esc = 0x1B;
constexpr char32_t Bell = 0x07;
constexpr char32_t StringTerminatorFinal = '\\';  // ESC \ ends a control string
// A sequence that runs longer than this without its final byte is garbage, not a key.
constexpr std::size_t LongestSequence = 32;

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

bool IsLetter(char32_t character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

// Ctrl with a letter sends its control code; of those, Enter, Tab and Backspace are keys of their
// own (the table's rows), and NUL and Ctrl with \ ] ^ _ are no key.
std::string ControlKeyOf(char32_t code) {
  if (const KeySequence* row = SequenceOfBytes(std::string(1, static_cast<char>(code)))) {
    return KeyTextOf(row->key, 1);
  }
  if (code >= 1 && code <= 26) {
    return {static_cast<char>(code)};
  }
  return "";
}

bool IsParameter(char32_t character) { return character >= 0x30 && character <= 0x3F; }
bool IsIntermediate(char32_t character) { return character >= 0x20 && character <= 0x2F; }
bool IsFinal(char32_t character) { return character >= 0x40 && character <= 0x7E; }

// The numbers of a parameter string such as "1;5"; an empty field reads as -1, and a string that
// is not numbers gives none.
std::vector<int> Numbers(std::u32string_view parameters) {
  // Parameters are ASCII, so each character is its byte.
  std::string bytes(parameters.size(), ' ');
  std::transform(parameters.begin(), parameters.end(), bytes.begin(),
                 [](char32_t character) { return static_cast<char>(character); });
  return SequenceParameters(bytes).value_or(std::vector<int>{});
}

// The bytes of a sequence as the table holds them: Esc, the introducer, the parameters and the
// final character (all ASCII once the sequence has been read).
std::string SequenceBytes(char32_t introducer, std::string_view parameters, char32_t final) {
  std::string bytes = {'\x1b', static_cast<char>(introducer)};
  bytes += parameters;
  bytes += static_cast<char>(final);
  return bytes;
}

}  // namespace

KeyDecoder::KeyDecoder(const std::string& charset) : characters_(charset) {}

void KeyDecoder::Feed(std::string_view bytes) {
  for (const char32_t character : characters_.Decode(bytes)) {
    Hold(character);
  }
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
    EmitScanCode(AltScanCodeOf(static_cast<char>(held_.back())));
  }
  held_.clear();
  characters_.Forget();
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
  if (pasting_) {
    return DecodePasted(characters);
  }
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
  if (character >= ' ' && character != DeleteCode) {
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
      EmitScanCode(AltScanCodeOf(static_cast<char>(introducer)));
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
    EmitSequence(SequenceBytes('[', "[", final), 1);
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
  constexpr int PasteStart = 200;
  if (final == '~' && first == PasteStart && numbers.size() == 1) {
    // Its mark goes among the keys once it has ended.
    pasting_ = true;
    lastPastedReturn_ = false;
    pasted_ = {};
    return;
  }
  if (final == '~') {
    if (first >= 0) {
      EmitSequence(SequenceBytes('[', std::to_string(first), final), modifier);
    }
    return;
  }
  if (first != -1 && first != 1) {
    return;  // e.g. a cursor position report, ESC [ 12 ; 40 R
  }
  EmitSequence(SequenceBytes('[', "", final), modifier);
}

void KeyDecoder::DecodeSingleShift(std::u32string_view parameters, char32_t final) {
  const std::vector<int> numbers = Numbers(parameters);
  if (numbers.size() > 2) {
    return;
  }
  EmitSequence(SequenceBytes('O', "", final), numbers.empty() ? 1 : numbers.back());
}

void KeyDecoder::EmitSequence(std::string_view bytes, int modifier) {
  if (const KeySequence* row = SequenceOfBytes(bytes)) {
    Emit(KeyTextOf(row->key, modifier));
  }
}

void KeyDecoder::EmitScanCode(int scanCode) { Emit(std::string{'\0', static_cast<char>(scanCode)}); }

std::string KeyDecoder::KeyOfCharacter(char32_t character) {
  if (character < FirstUpperCode) {
    return {static_cast<char>(character)};
  }
  if (const auto code = CodeOfTyped(character)) {
    return {static_cast<char>(*code)};
  }
  return "";
}

void KeyDecoder::EmitCharacter(char32_t character) {
  if (std::string key = KeyOfCharacter(character); !key.empty()) {
    Emit(std::move(key));
  }
}

// Inside a paste, every character is text up to the end mark, ESC [ 2 0 1 ~: a line break (CR,
// LF or both) as Enter, other control characters dropped.
std::size_t KeyDecoder::DecodePasted(std::u32string_view characters) {
  constexpr std::u32string_view EndMark = U"\x1b[201~";
  const std::u32string_view start = characters.substr(0, EndMark.size());
  if (start == EndMark) {
    pasting_ = false;
    pastes_.push_back(std::move(pasted_));
    pasted_ = {};
    Emit(std::string(PasteMark));
    return EndMark.size();
  }
  if (EndMark.starts_with(start)) {
    return 0;
  }
  const char32_t character = characters.front();
  Paste& paste = pasted_;
  const bool lineFeedAfterReturn = character == '\n' && lastPastedReturn_;
  lastPastedReturn_ = character == '\r';
  std::string key;
  if (character == '\r' || character == '\n') {
    if (!lineFeedAfterReturn) {
      key.push_back('\r');
    }
  } else if (character >= ' ' && character != DeleteCode) {
    key = KeyOfCharacter(character);
  }
  if (!key.empty()) {
    if (paste.keys.size() < PasteLimit) {
      paste.keys.push_back(std::move(key));
    } else {
      paste.cut = true;
    }
  }
  return 1;
}

KeyDecoder::Paste KeyDecoder::TakePaste() {
  if (pastes_.empty()) {
    return {};
  }
  Paste paste = std::move(pastes_.front());
  pastes_.pop_front();
  return paste;
}

}  // namespace compat
