#include "keys/key_decoder.h"

#include "console/cp437.h"
#include "keys/key_sequences.h"

namespace compat {

namespace {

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
    held_ += EscCharacter;
    held_ += static_cast<char32_t>(character - 0x40);
  } else if (!IsEightBitControl(character)) {
    held_ += character;
  }
}

void KeyDecoder::Idle(int milliseconds) {
  if (milliseconds < GiveUpDelayMs()) {
    return;
  }
  if (reading_ == Reading::Paste) {
    held_.clear();  // the start of an end mark goes with the paste given up
  }
  if (held_.size() == 1 && held_.front() == EscCharacter) {
    Emit("\x1b");
  } else if (held_.size() == 2 && held_.front() == EscCharacter && IsLetter(held_.back())) {
    // Alt with O, P or X, held as the start of a longer sequence until now.
    Emit({'\0', static_cast<char>(AltScanCodeOf(static_cast<char>(held_.back())))});
  }
  held_.clear();
  characters_.Forget();
  reading_ = Reading::Keys;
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
  if (reading_ == Reading::Paste) {
    bool ended = false;
    const std::size_t used = paste_.Read(characters, ended);
    if (ended) {
      reading_ = Reading::Keys;
      Emit(std::string(PasteMark));
    }
    return used;
  }
  if (reading_ == Reading::OverlongSequence) {
    const EscapeRead read = ReadInOverlongSequence(characters);
    reading_ = read.next;
    if (read.used > 0) {
      return read.used;
    }
  }
  if (reading_ == Reading::ControlString || character == EscCharacter) {
    EscapeRead read = reading_ == Reading::ControlString ? ReadInString(characters) : ReadEscape(characters);
    reading_ = read.next;
    if (reading_ == Reading::Paste) {
      paste_.Start();
    }
    Emit(std::move(read.key));
    return read.used;
  }
  if (character >= ' ' && character != DeleteCode) {
    Emit(KeyOfCharacter(character));
  } else {
    Emit(ControlKeyOf(character));
  }
  return 1;
}

}  // namespace compat
