// The terminal session, from start to hand-back: it takes the terminal's signals, modes and
// output flags, each with the step that gives it back on a list run in reverse on every way out;
// it makes the one write to the terminal, carries out a stop, and turns the bytes typed into the
// keys the console reads. The device that shows the screens on it (screen_device.h or
// line_device.h) says what enters and leaves its screen.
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
#include "terminal/terminal_signals.h"

namespace compat {

class TerminalSession {
 public:
  // Takes the signals, the output flags and the input; throws TerminalUnusable with all that it
  // took given back.
  TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  TerminalSession(TerminalSession&&) = delete;
  TerminalSession& operator=(TerminalSession&&) = delete;
  ~TerminalSession() { HandBack(); }

  // The character set of the user's locale, as iconv names it.
  [[nodiscard]] const std::string& Charset() const { return charset_; }
  void AddRestoreStep(std::function<void()> step);
  // Gives back all that was taken, the last first.
  void HandBack();
  // Hands the terminal back with `text` written right after the codes that leave the screen, in
  // the program's modes (no line feed made a line end).
  void HandBackWith(const std::string& text);

  // The program's modes, and the device's screen: `enter` takes it, held back to go out in one
  // write with the first frame; `exit` gives it back, on every way out and for a stop; `bell`
  // is the terminal's beep.
  void TakeTerminal(const std::string& enter, const std::string& exit, const std::string& bell);
  // More codes to go out with the first frame.
  void HoldBack(const std::string& codes) { unsent_ += codes; }
  // What gives the screen back, where it changes with the window.
  void SetExitCodes(const std::string& exit);
  // True from TakeTerminal until the terminal is handed back or gone.
  [[nodiscard]] bool Showing() const { return showing_; }

  // Writes `bytes` after the codes held back, if any: the one write to the terminal.
  void Send(const std::string& bytes);
  static void Write(const std::string& bytes);
  // A beep, once for a burst of input however many of its keys are refused.
  void Beep();

  // Keys typed from now on, and those already decoded, are dropped while `discarding`.
  void Discard(bool discarding);
  // A line is being typed: a paste types into it up to its first line break.
  void SetTyping(bool typing) { typing_ = typing; }
  // Whether a key can be taken without waiting; when none can, a burst of input has ended.
  bool KeyWaiting();
  std::optional<std::string> TakeKey();
  // Waits for input or a signal (only looks, without `wait`), no longer than `longest`; false
  // when nothing came. A terminal that has hung up ends the program (ConsoleClosed).
  bool Collect(bool wait, std::optional<std::chrono::milliseconds> longest);
  // Carries out a stop asked for since last asked; true when the screen is to be drawn again
  // (back from a stop, or a new window size).
  bool TakeSignals();

 private:
  void InstallSignals();
  void TakeDecodedKeys();
  void TakePaste(const KeyDecoder::Paste& paste);
  [[nodiscard]] bool ScreenTaken() const { return unsent_.empty(); }
  void Suspend();
  void Resume();
  [[noreturn]] void Gone();

  std::string charset_;
  termios startModes_{};    // the terminal's modes before the program changed them
  termios programModes_{};  // the modes the program runs in
  std::optional<SignalGuard> signals_;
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
