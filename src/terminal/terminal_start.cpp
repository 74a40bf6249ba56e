// Starting the terminal session (the signals, the modes, the terminal's entry and screen), each
// part taken with the step that gives it back, and handing it all back in reverse.
#include <langinfo.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

#include "console/utf8.h"
#include "terminal/charset_glyphs.h"
#include "terminal/terminal.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_modes.h"
#include "terminal/terminfo.h"

namespace compat {

void Terminal::AddRestoreStep(std::function<void()> step) { restoreSteps_.push_back(std::move(step)); }

void Terminal::HandBack() {
  while (!restoreSteps_.empty()) {
    const std::function<void()> step = std::move(restoreSteps_.back());
    restoreSteps_.pop_back();
    step();
  }
}

void Terminal::InstallSignals() {
  signals_.emplace();
  // select watches descriptors below FD_SETSIZE only.
  if (!signals_->Installed() || signals_->WakeDescriptor() >= FD_SETSIZE) {
    signals_.reset();
    throw TerminalUnusable("no file descriptor is left for watching signals");
  }
  AddRestoreStep([this] { signals_.reset(); });
  // Started in the background: the modes to keep are those of the foreground it comes to.
  WaitWhileInBackground();
  if (tcgetattr(STDIN_FILENO, &startModes_) != 0) {
    throw TerminalUnusable(std::string("the terminal's modes cannot be read: ") + std::strerror(errno));
  }
  KeepModesForRestore(startModes_);
}

namespace {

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

}  // namespace

void Terminal::Start() {
  // Whatever fails from here on, what was taken is given back before the error goes on.
  try {
    InstallSignals();
    MakeOutputBlock();
    AddRestoreStep([] { RestoreStatusFlags(); });
    const std::string charset = LocaleCharset();
    input_.emplace(signals_->WakeDescriptor(), charset);
    if (plain_) {
      TakeLines(charset);
      return;
    }
    // The entry was loaded by the check that the terminal is usable: it is read once.
    AddRestoreStep([] { terminfo::Unload(); });
    codes_ = ReadTerminalCodes(charset, palette_);
    writer_.emplace(*codes_);
    terminalBlinks_ = !codes_->blink.empty();
    environmentSize_ = SizeFromEnvironment();
    window_ = {ScreenRows, ScreenColumns};
    UpdateSize();
    TakeScreen();
  } catch (...) {
    HandBack();
    throw;
  }
}

// The program's modes, with the step that puts those found back.
void Terminal::TakeModes() {
  programModes_ = ProgramModes(startModes_);
  AddRestoreStep([this] { tcsetattr(STDIN_FILENO, TCSADRAIN, &startModes_); });
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_) != 0) {
    throw TerminalUnusable(std::string("the terminal's modes cannot be set: ") + std::strerror(errno));
  }
}

// Lines alone: the modes, and nothing to hand back on the screen.
void Terminal::TakeLines(const std::string& charset) {
  lines_.emplace(GlyphBytesIn(charset), IsUtf8Charset(charset));
  KeepRestoreCodes("");
  TakeModes();
  AddRestoreStep([this] {
    HoldScreen(false);
    onScreen_ = false;
  });
  HoldScreen(true);
  onScreen_ = true;
}

// The modes and the screen. The codes that take the screen go out with the first frame, in its
// write; from then on, a way out knows how to hand the screen back.
void Terminal::TakeScreen() {
  KeepRestoreCodes(ExitCodes(codes_->ownScreen, window_.rows));
  TakeModes();
  AddRestoreStep([this] {
    HoldScreen(false);
    if (onScreen_) {
      onScreen_ = false;
      if (ScreenTaken()) {
        Write(ExitCodes(codes_->ownScreen, window_.rows));
      }
      unsent_.clear();
    }
  });
  onScreen_ = true;
  unsent_ = EnterCodes();
  // A terminal with one screen draws over the shell's: cleared first, what it showed goes into
  // the history where the terminal keeps one (tmux does).
  if (!codes_->ownScreen) {
    unsent_ += codes_->clear;
  }
}

}  // namespace compat
