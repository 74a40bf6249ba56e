// The terminal session: the signals, modes and output flags it takes, each with a restore step run
// in reverse on every way out; the one write to the terminal; stops; the keys typed. The device
// on it says what enters and leaves its screen.
#pragma once

#include <termios.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "keys/key_decoder.h"
#include "terminal/terminal.h"
#include "terminal/terminal_input.h"

namespace compat {

class TerminalSession {
 public:
  // Throws TerminalUnusable with all that it took given back.
  TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  TerminalSession(TerminalSession&&) = delete;
  TerminalSession& operator=(TerminalSession&&) = delete;
  ~TerminalSession() { HandBack(); }

  // The character set of the user's locale, as iconv names it.
  [[nodiscard]] const std::string& Charset() const { return charset_; }
  void AddRestoreStep(std::function<void()> step);
  void HandBack();
  // `text` goes right after the codes that leave the screen, still in the program's modes.
  void HandBackWith(const std::string& text);

  // The program's modes, and the device's screen: `enter` is held back to go out in one write
  // with the first frame; `exit` goes out on every way out and for a stop.
  void TakeTerminal(const std::string& enter, const std::string& exit, const std::string& bell);
  void HoldBack(const std::string& codes) { unsent_ += codes; }
  void SetExitCodes(const std::string& exit);
  // From TakeTerminal until the terminal is handed back or gone.
  [[nodiscard]] bool Showing() const { return showing_; }

  // The one write to the terminal, after the codes held back.
  void Send(const std::string& bytes);
  // Once for a burst of input however many of its keys are refused.
  void Beep();

  // Keys typed from now on, and those already decoded, are dropped while `discarding`.
  void Discard(bool discarding);
  // A line is being typed: a paste types into it up to its first line break.
  void SetTyping(bool typing) { typing_ = typing; }
  // When no key can be taken without waiting, a burst of input has ended.
  bool KeyWaiting();
  std::optional<std::string> TakeKey();
  // False when nothing came. A terminal that has hung up ends the program (ConsoleClosed).
  bool Collect(bool wait, std::optional<std::chrono::milliseconds> longest);
  // Carries out a stop; true when the screen is to be drawn again (after a stop, or a new size).
  bool TakeSignals();

 private:
  void LeaveScreen(const std::string& text);
  void TakeDecodedKeys();
  void TakePaste(const KeyDecoder::Paste& paste);
  [[nodiscard]] bool ScreenTaken() const { return unsent_.empty(); }
  void Suspend();
  void Resume();
  [[noreturn]] void Gone();

  std::string charset_;
  termios startModes_{};    // the terminal's modes before the program changed them
  termios programModes_{};  // the modes the program runs in
  std::optional<TerminalInput> input_;
  // Run last first on the way out: each gives back one thing the start took.
  std::vector<std::function<void()>> restoreSteps_;
  std::string enter_;
  std::string exit_;
  std::string bell_;
  std::string unsent_;  // the codes that take the screen, until the first frame goes out
  bool showing_ = false;
  std::deque<std::string> keys_;  // decoded, for the console to read
  bool discarding_ = false;
  bool typing_ = false;
  bool beeped_ = false;  // since input was last found waiting for nothing
};

}  // namespace compat
