#include "terminal/terminal.h"

#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "console/key_text.h"
#include "terminal/terminal_capabilities.h"

namespace compat {

std::unique_ptr<Terminal> Terminal::Open(Palette palette, bool plain) {
  if (const std::string problem = UsabilityProblem(plain); !problem.empty()) {
    throw TerminalUnusable(problem);
  }
  // Made first, so that nothing can fail between the start and the owner that hands it back.
  std::unique_ptr<Terminal> terminal(new Terminal(palette, plain));
  terminal->Start();
  return terminal;
}

Terminal::~Terminal() { HandBack(); }

void Terminal::Show(const Screen& screen, bool cursorVisible) {
  shown_ = screen;
  cursorVisible_ = cursorVisible;
  if (!terminalBlinks_) {
    blink_.Show(screen, ProgramBlink::Clock::now());
  }
  Paint();
}

bool Terminal::KeyWaiting() {
  const bool waiting = KeysWaiting();
  // A burst of input has ended: its refused keys have had their one beep.
  beeped_ = beeped_ && waiting;
  // A line typed as lines shows each key's echo: no frame of it is skipped.
  return waiting && !(lines_ && cursorVisible_);
}

bool Terminal::KeysWaiting() {
  for (;;) {
    TakeDecodedKeys();
    if (!tooSmall_ && !keys_.empty()) {
      return true;
    }
    if (!Collect(false)) {
      return false;
    }
  }
}

std::string Terminal::ReadKey(bool wait) {
  for (;;) {
    HandleSignals();
    Blink();
    TakeDecodedKeys();
    if (!tooSmall_ && !keys_.empty()) {
      std::string key = std::move(keys_.front());
      keys_.pop_front();
      if (key == EnterKey && lines_) {
        lines_->LineEnded();
      }
      return key;
    }
    if (!Collect(wait)) {
      return "";
    }
  }
}

void Terminal::TakeDecodedKeys() {
  while (input_->HasKey()) {
    std::string key = input_->TakeKey();
    if (key == PasteMark) {
      TakePaste(input_->TakePaste());
    } else {
      keys_.push_back(std::move(key));
    }
  }
}

// A paste is text for the line being typed, never answers: while a line is typed (the cursor
// shows only then) it types up to its first line break, which ends the line; the rest, and the
// whole of it on any other screen, is refused with one beep.
void Terminal::TakePaste(const KeyDecoder::Paste& paste) {
  auto end = paste.keys.begin();
  if (cursorVisible_) {
    end = std::find(paste.keys.begin(), paste.keys.end(), "\r");
    end = end == paste.keys.end() ? end : end + 1;
  }
  keys_.insert(keys_.end(), paste.keys.begin(), end);
  if (end != paste.keys.end() || paste.cut) {
    Beep();
  }
}

// One beep for a burst of input, however many of its keys are refused.
void Terminal::Beep() {
  if (onScreen_ && !beeped_) {
    beeped_ = true;
    Send(codes_ ? codes_->bell : std::string("\a"));
  }
}

void Terminal::Close(const Screen& finalScreen) {
  if (!onScreen_) {
    return;
  }
  if (lines_) {
    // The closing notice was written as lines already, once.
    const std::string end = lines_->Close();
    HandBack();
    Write(end);
    return;
  }
  // Worked out while the terminal's entry is still loaded.
  const std::string text = writer_->FinalScreen(finalScreen);
  HandBack();
  Write(text);
}

void Terminal::Send(const std::string& bytes) {
  if (ScreenTaken()) {
    Write(bytes);
    return;
  }
  HoldScreen(true);
  Write(unsent_ + bytes);
  unsent_.clear();
}

// Every byte, even on a terminal that another program made non-blocking: a write that would
// block waits until the terminal takes more.
void Terminal::Write(const std::string& bytes) {
  std::string_view text = bytes;
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      fd_set writable;
      FD_ZERO(&writable);
      FD_SET(STDOUT_FILENO, &writable);
      select(STDOUT_FILENO + 1, nullptr, &writable, nullptr, nullptr);
      continue;
    }
    if (written <= 0) {
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace compat
