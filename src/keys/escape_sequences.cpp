#include "keys/escape_sequences.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "keys/key_sequences.h"
#include "keys/sequence_parameters.h"

namespace compat {

namespace {

constexpr char32_t Bell = 0x07;
constexpr char32_t StringTerminatorFinal = '\\';  // ESC \ ends a control string
// A sequence that runs longer than this without its final byte is garbage, not a key.
constexpr std::size_t LongestSequence = 32;
constexpr int PasteStart = 200;

// What follows Esc to begin a control string: device control, start of string, operating system
// command, privacy message, application program command.
constexpr std::u32string_view StringIntroducers = U"PX]^_";

// The classes of a sequence's characters after its introducer, as ECMA-48 sorts them.
bool IsParameter(char32_t character) { return character >= 0x30 && character <= 0x3F; }
bool IsIntermediate(char32_t character) { return character >= 0x20 && character <= 0x2F; }
bool IsFinal(char32_t character) { return character >= 0x40 && character <= 0x7E; }

// Where the parameters and intermediates that start at `start` end.
std::size_t EndOfParameters(std::u32string_view characters, std::size_t start) {
  std::size_t end = start;
  while (end < characters.size() && (IsParameter(characters[end]) || IsIntermediate(characters[end]))) {
    ++end;
  }
  return end;
}

EscapeRead NoKey(std::size_t used, Reading next = Reading::Keys) { return {used, "", next}; }

bool IsLetter(char32_t character) {
  return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

// The numbers of a parameter string such as "1;5"; an empty field reads as -1, and a string that
// is not numbers gives none.
std::vector<int> Numbers(std::u32string_view parameters) {
  // Parameters are ASCII, so each character is its byte.
  std::string bytes(parameters.size(), ' ');
  std::transform(parameters.begin(), parameters.end(), bytes.begin(),
                 [](char32_t character) { return static_cast<char>(character); });
  return SequenceParameters(bytes).value_or(std::vector<int>{});
}

// The key of the table's row for a sequence (Esc, the introducer, the parameters and the final
// character, all ASCII once read), with xterm's `modifier`; "" for one no key sends.
std::string KeyOfSequence(char32_t introducer, std::string_view parameters, char32_t final, int modifier) {
  std::string bytes = {'\x1b', static_cast<char>(introducer)};
  bytes += parameters;
  bytes += static_cast<char>(final);
  const KeySequence* row = SequenceOfBytes(bytes);
  return row == nullptr ? "" : KeyTextOf(row->key, modifier);
}

std::string AltKeyOf(char32_t letter) { return {'\0', static_cast<char>(AltScanCodeOf(static_cast<char>(letter)))}; }

EscapeRead ControlSequence(std::u32string_view parameters, char32_t final, std::size_t used) {
  const std::vector<int> numbers = Numbers(parameters);
  if (numbers.empty() || numbers.size() > 2) {
    return NoKey(used);  // private forms (ESC [ ? ...), intermediates, reports: not keys
  }
  const int first = numbers.front();
  const int modifier = numbers.size() == 2 ? numbers.back() : 1;
  if (final == '~' && first == PasteStart && numbers.size() == 1) {
    return NoKey(used, Reading::Paste);
  }
  if (final == '~') {
    return {used, first >= 0 ? KeyOfSequence('[', std::to_string(first), final, modifier) : ""};
  }
  if (first != -1 && first != 1) {
    return NoKey(used);  // e.g. a cursor position report, ESC [ 12 ; 40 R
  }
  return {used, KeyOfSequence('[', "", final, modifier)};
}

EscapeRead SingleShift(std::u32string_view parameters, char32_t final, std::size_t used) {
  const std::vector<int> numbers = Numbers(parameters);
  if (numbers.size() > 2) {
    return NoKey(used);
  }
  return {used, KeyOfSequence('O', "", final, numbers.empty() ? 1 : numbers.back())};
}

// The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
EscapeRead LinuxFunctionKey(std::u32string_view characters) {
  if (characters.size() < 4) {
    return NoKey(0);
  }
  const char32_t final = characters[3];
  if (!IsFinal(final)) {
    return NoKey(3);
  }
  return {4, KeyOfSequence('[', "[", final, 1)};
}

// ESC [ or ESC O, then parameters and intermediates up to a final character.
EscapeRead Sequence(std::u32string_view characters) {
  const char32_t introducer = characters[1];
  const std::size_t end = EndOfParameters(characters, 2);
  if (end - 2 > LongestSequence) {
    return NoKey(end, Reading::OverlongSequence);
  }
  if (end == characters.size()) {
    return NoKey(0);
  }
  if (!IsFinal(characters[end])) {
    // Broken off by a character that belongs to no sequence: drop what came before it.
    return NoKey(end);
  }
  const std::u32string_view parameters = characters.substr(2, end - 2);
  return introducer == '[' ? ControlSequence(parameters, characters[end], end + 1)
                           : SingleShift(parameters, characters[end], end + 1);
}

}  // namespace

EscapeRead ReadEscape(std::u32string_view characters) {
  if (characters.size() < 2) {
    return NoKey(0);
  }
  const char32_t introducer = characters[1];
  if (StringIntroducers.find(introducer) != std::u32string_view::npos) {
    if (characters.size() < 3) {
      return NoKey(0);  // Alt with P or X until more comes before the Esc delay
    }
    if (characters[2] != EscCharacter || !IsLetter(introducer)) {
      return NoKey(2, Reading::ControlString);
    }
    // An Esc straight after would end the string at once: this was Alt with P or X.
  }
  if (introducer == '[' && characters.size() >= 3 && characters[2] == '[') {
    return LinuxFunctionKey(characters);
  }
  if (introducer == '[' || introducer == 'O') {
    return Sequence(characters);
  }
  if (IsLetter(introducer)) {
    return {2, AltKeyOf(introducer)};
  }
  if (IsParameter(introducer) || IsIntermediate(introducer) || IsFinal(introducer)) {
    // Alt with a character other than a letter: no key of its own here.
    return NoKey(2);
  }
  // Esc, then another key (Esc again, a control key or a character) right behind it.
  return {1, "\x1b"};
}

EscapeRead ReadInString(std::u32string_view characters) {
  const std::size_t end = characters.find_first_of(U"\u0007\u001b");
  if (end == std::u32string_view::npos) {
    return NoKey(characters.size(), Reading::ControlString);
  }
  if (end > 0) {
    return NoKey(end, Reading::ControlString);  // the string's text goes; what ends it is looked at next
  }
  if (characters.front() == Bell) {
    return NoKey(1);
  }
  if (characters.size() < 2) {
    return NoKey(0, Reading::ControlString);  // Esc last: ST, or the start of what comes after the string
  }
  // An Esc that does not make ST ends the string and begins a key of its own.
  return characters[1] == StringTerminatorFinal ? NoKey(2) : ReadEscape(characters);
}

EscapeRead ReadInOverlongSequence(std::u32string_view characters) {
  const std::size_t end = EndOfParameters(characters, 0);
  if (end == characters.size()) {
    return NoKey(end, Reading::OverlongSequence);
  }
  return NoKey(IsFinal(characters[end]) ? end + 1 : end);
}

}  // namespace compat
