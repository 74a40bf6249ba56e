#include "terminal/line_device.h"

#include "console/key_text.h"
#include "console/utf8.h"
#include "terminal/charset_glyphs.h"

namespace compat {

// The modes alone: nothing to hand back on the screen.
LineDevice::LineDevice() : lines_(GlyphBytesIn(session_.Charset()), IsUtf8Charset(session_.Charset())) {
  session_.TakeTerminal("", "", "\a");
}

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
