#include "terminal/terminal_session.h"

#include <langinfo.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <utility>

#include "console/console_device.h"
#include "terminal/terminal_hand_back.h"
#include "terminal/terminal_signals.h"

namespace compat {

namespace {

constexpr int HangUpStatus = 128 + SIGHUP;

// The character set of the user's locale, read without taking the locale on: nothing else here
// depends on it (numbers keep their point), and its tables, some 150 KB, go again once read. A
// locale the system lacks is the C locale's set, as it would be for every other program.
std::string LocaleCharset() {
  locale_t locale = newlocale(LC_CTYPE_MASK, "", nullptr);
  if (locale == nullptr) {
    return nl_langinfo(CODESET);
  }
  std::string charset = nl_langinfo_l(CODESET, locale);
  freelocale(locale);
  return charset;
}

// Keys one at a time, not echoed, Enter as a carriage return; output as it stands (a line feed
// only moves down, as the entry's cud1 says); Ctrl-C, Ctrl-Z and Ctrl-\ still signal. No flow
// control: Ctrl-S would freeze the screen with no sign of why. No minimum count: a read returns
// at once even when another process took the bytes select saw. No flush on an interrupt: it
// would cut the codes that hand the terminal back.
termios ProgramModes(termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_lflag |= ISIG | NOFLSH;
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONLRET);
  modes.c_cc[VMIN] = 0;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace

TerminalSession::TerminalSession() {
  // Whatever fails from here on, what was taken is given back before the error goes on.
  try {
    const int wake = InstallSignalHandlers();
    if (wake >= 0) {
      AddRestoreStep([] { RemoveSignalHandlers(); });
    }
    // select watches descriptors below FD_SETSIZE only.
    if (wake < 0 || wake >= FD_SETSIZE) {
      throw TerminalUnusable("no file descriptor is left for watching signals");
    }
    // Started in the background: the modes to keep are those of the foreground it comes to.
    WaitWhileInBackground();
    if (tcgetattr(STDIN_FILENO, &startModes_) != 0) {
      throw TerminalUnusable(std::string("the terminal's modes cannot be read: ") + std::strerror(errno));
    }
    KeepModesForRestore(startModes_);
    MakeOutputBlock();
    AddRestoreStep([] { RestoreStatusFlags(); });
    charset_ = LocaleCharset();
    input_.emplace(wake, charset_);
  } catch (...) {
    HandBack();
    throw;
  }
}

void TerminalSession::AddRestoreStep(std::function<void()> step) { restoreSteps_.push_back(std::move(step)); }

void TerminalSession::HandBack() {
  while (!restoreSteps_.empty()) {
    const std::function<void()> step = std::move(restoreSteps_.back());
    restoreSteps_.pop_back();
    step();
  }
}

void TerminalSession::HandBackWith(const std::string& text) {
  LeaveScreen(text);
  HandBack();
}

void TerminalSession::LeaveScreen(const std::string& text) {
  HoldScreen(false);
  if (showing_) {
    showing_ = false;
    WriteToTerminal((ScreenTaken() ? exit_ : std::string()) + text, WhenFull::Wait);
    unsent_.clear();
  }
}

// From here on, a way out knows how to hand the screen back.
void TerminalSession::TakeTerminal(const std::string& enter, const std::string& exit, const std::string& bell) {
  SetExitCodes(exit);
  programModes_ = ProgramModes(startModes_);
  AddRestoreStep([this] { tcsetattr(STDIN_FILENO, TCSADRAIN, &startModes_); });
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_) != 0) {
    throw TerminalUnusable(std::string("the terminal's modes cannot be set: ") + std::strerror(errno));
  }
  AddRestoreStep([this] { LeaveScreen(""); });
  showing_ = true;
  enter_ = enter;
  unsent_ = enter;
  bell_ = bell;
  HoldScreen(ScreenTaken());
}

void TerminalSession::SetExitCodes(const std::string& exit) {
  exit_ = exit;
  KeepRestoreCodes(exit_);
}

void TerminalSession::Send(const std::string& bytes) {
  if (ScreenTaken()) {
    WriteToTerminal(bytes, WhenFull::Wait);
    return;
  }
  HoldScreen(true);
  WriteToTerminal(unsent_ + bytes, WhenFull::Wait);
  unsent_.clear();
}

void TerminalSession::Beep() {
  if (showing_ && !beeped_) {
    beeped_ = true;
    Send(bell_);
  }
}

void TerminalSession::Discard(bool discarding) {
  discarding_ = discarding;
  input_->Discard(discarding);
  if (discarding) {
    keys_.clear();
  }
}

bool TerminalSession::KeyWaiting() {
  for (;;) {
    TakeDecodedKeys();
    if (!discarding_ && !keys_.empty()) {
      return true;
    }
    if (!Collect(false, std::nullopt)) {
      beeped_ = false;
      return false;
    }
  }
}

std::optional<std::string> TerminalSession::TakeKey() {
  TakeDecodedKeys();
  if (discarding_ || keys_.empty()) {
    return std::nullopt;
  }
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

// Keys decoded under the too-small notice are dropped, an Esc too, which is one only once its
// delay has passed.
void TerminalSession::TakeDecodedKeys() {
  while (input_->HasKey()) {
    std::string key = input_->TakeKey();
    if (key == PasteMark) {
      const KeyDecoder::Paste paste = input_->TakePaste();
      if (!discarding_) {
        TakePaste(paste);
      }
    } else if (!discarding_) {
      keys_.push_back(std::move(key));
    }
  }
}

// A paste is text for the line being typed, never answers: while a line is typed it types up to
// its first line break, which ends the line; the rest, and the whole of it on any other screen,
// is refused with one beep.
void TerminalSession::TakePaste(const KeyDecoder::Paste& paste) {
  auto end = paste.keys.begin();
  if (typing_) {
    end = std::find(paste.keys.begin(), paste.keys.end(), "\r");
    end = end == paste.keys.end() ? end : end + 1;
  }
  keys_.insert(keys_.end(), paste.keys.begin(), end);
  if (end != paste.keys.end() || paste.cut) {
    Beep();
  }
}

bool TerminalSession::Collect(bool wait, std::optional<std::chrono::milliseconds> longest) {
  const InputResult result = input_->Collect(wait, longest);
  if (result == InputResult::Closed) {
    Gone();
  }
  return result == InputResult::Progress;
}

// The terminal has hung up: everything goes back as it was, and nothing more is written to it.
void TerminalSession::Gone() {
  showing_ = false;
  HandBack();
  throw ConsoleClosed{HangUpStatus};
}

// Interrupt, terminate and hang-up need nothing here: their handlers end the program.
bool TerminalSession::TakeSignals() {
  const bool stopped = TakeNoticed(SIGTSTP);
  if (stopped) {
    Suspend();
  }
  const bool continued = TakeNoticed(SIGCONT);
  if (continued) {
    Resume();
  }
  return TakeNoticed(SIGWINCH) || stopped || continued;
}

void TerminalSession::Suspend() {
  // The shell may take the terminal back before this is done: it is handed back all the same.
  // Codes still held back took nothing yet: they go out with the next frame as before.
  const bool taken = ScreenTaken();
  WithoutBackgroundStops([this, taken] {
    if (taken) {
      WriteToTerminal(exit_, WhenFull::Wait);
    }
    tcsetattr(STDIN_FILENO, TCSADRAIN, &startModes_);
  });
  HoldScreen(false);
  RestoreStatusFlags();
  StopUntilContinued();
  MakeOutputBlock();
  if (taken) {
    HoldScreen(true);
    WriteToTerminal(enter_, WhenFull::Wait);
  }
  Resume();
}

// Back from a stop: the shell may have changed the modes, the size or what is on the screen.
void TerminalSession::Resume() {
  WaitWhileInBackground();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_);
  HoldScreen(ScreenTaken());
}

}  // namespace compat
