#include "terminal/line_device.h"

#include <algorithm>
#include <utility>

#include "console/cp437.h"
#include "console/key_text.h"
#include "console/utf8.h"
#include "terminal/charset_glyphs.h"

namespace compat {

namespace {

constexpr std::string_view LineEnd = "\r\n";
// A character taken back: the cursor back over it, a blank in its place, the cursor back again.
constexpr std::string_view Erased = "\b \b";

}  // namespace

LineWriter::LineWriter(const std::string& charset) : glyphs_(CodeCount), utf8_(IsUtf8Charset(charset)) {
  const GlyphBytes glyphs = GlyphBytesIn(charset);
  for (int code = 0; code < CodeCount; ++code) {
    glyphs_.at(code) = BytesOrStandIn(glyphs, static_cast<std::uint8_t>(code));
  }
}

std::string LineWriter::InCharset(const std::string& utf8) const {
  if (utf8_) {
    return utf8;
  }
  std::string text;
  for (const char32_t character : CharactersOf(utf8)) {
    if (character < FirstUpperCode) {
      text += static_cast<char>(character);
    } else if (const auto code = CodeOfTyped(character)) {
      text += glyphs_.at(*code);
    } else {
      text += '?';
    }
  }
  return text;
}

// What changed on the line being typed since it was last written: the characters taken back
// erased, the new ones written.
std::string LineWriter::Echo(const Screen& screen) {
  std::vector<std::string> now;
  const int end = screen.cursorRow == typedRow_ ? screen.cursorColumn : typedFrom_;
  for (int column = typedFrom_; column < end && column <= ScreenColumns; ++column) {
    now.push_back(glyphs_.at(screen.At(typedRow_, column).character));
  }
  const auto differ = std::mismatch(typed_.begin(), typed_.end(), now.begin(), now.end());
  std::string out;
  for (auto erased = differ.first; erased != typed_.end(); ++erased) {
    out += Erased;
  }
  for (auto added = differ.second; added != now.end(); ++added) {
    out += *added;
  }
  typed_ = std::move(now);
  lineOpen_ = lineOpen_ || !out.empty();
  return out;
}

std::string LineWriter::Frame(const Screen& screen, bool cursorVisible) {
  const std::vector<std::string> lines = spoken_.Next(screen, cursorVisible);
  if (lines.empty()) {
    if (!cursorVisible) {
      return "";
    }
    // The cursor has come to where a line is to be typed.
    if (typedRow_ == 0) {
      typedRow_ = screen.cursorRow;
      typedFrom_ = screen.cursorColumn;
      typed_.clear();
    }
    return Echo(screen);
  }
  std::string out = lineOpen_ ? std::string(LineEnd) : "";
  for (const std::string& line : lines) {
    out += InCharset(line);
    out += LineEnd;
  }
  lineOpen_ = false;
  typed_.clear();
  // What is typed next goes on a line of its own, from where the cursor stands now.
  typedRow_ = cursorVisible ? screen.cursorRow : 0;
  typedFrom_ = screen.cursorColumn;
  return out;
}

std::string LineWriter::Close() { return std::exchange(lineOpen_, false) ? std::string(LineEnd) : ""; }

// The modes alone: nothing to hand back on the screen.
LineDevice::LineDevice() : lines_(session_.Charset()) { session_.TakeTerminal("", "", "\a"); }

void LineDevice::Show(const Screen& screen, bool cursorVisible) {
  cursorVisible_ = cursorVisible;
  session_.SetTyping(cursorVisible);
  if (session_.Showing()) {
    session_.Send(lines_.Frame(screen, cursorVisible));
  }
}

// A line typed as lines shows each key's echo: no frame of it is skipped.
bool LineDevice::KeyWaiting() { return session_.KeyWaiting() && !cursorVisible_; }

// Lines already written stay written: a stop or a new size draws nothing again.
std::string LineDevice::ReadKey(bool wait) {
  for (;;) {
    session_.TakeSignals();
    if (std::optional<std::string> key = session_.TakeKey()) {
      if (*key == EnterKey) {
        lines_.LineEnded();
      }
      return *key;
    }
    if (!session_.Collect(wait, std::nullopt)) {
      return "";
    }
  }
}

// The closing notice was written as lines already, once.
void LineDevice::Close(const Screen& /*finalScreen*/) { session_.HandBackWith(lines_.Close()); }

}  // namespace compat
