// The real terminal behind the console, from start to hand-back: the terminal session. It takes
// the terminal's signals, modes and screen, each with the step that gives it back on a list run
// in reverse on every way out; it writes each frame itself with the strings of the terminal's
// entry (FrameWriter), blinks what the terminal cannot, and turns the bytes typed into key texts.
#pragma once

#include <termios.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console_device.h"
#include "console/pc_colors.h"
#include "console/screen.h"
#include "terminal/frame_writer.h"
#include "terminal/line_writer.h"
#include "terminal/program_blink.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_signals.h"
#include "terminal/window_size.h"

namespace compat {

// Thrown by Terminal::Open: why the terminal cannot be used, in one line.
struct TerminalUnusable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Terminal final : public ConsoleDevice {
 public:
  // The terminal, its PC colours shown as `palette` says, or, `plain`, each screen's text as lines
  // with no cursor moves and no colour; throws TerminalUnusable.
  static std::unique_ptr<Terminal> Open(Palette palette, bool plain = false);
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  Terminal(Terminal&&) = delete;
  Terminal& operator=(Terminal&&) = delete;
  ~Terminal() override;

  void Show(const Screen& screen, bool cursorVisible) override;
  bool KeyWaiting() override;
  std::string ReadKey(bool wait) override;
  void Beep() override;

  // Hands the terminal back to the shell with `finalScreen` left visible on the normal screen.
  void Close(const Screen& finalScreen);

 private:
  Terminal(Palette palette, bool plain) : palette_(palette), plain_(plain) {}

  // Starting and handing back (terminal_start.cpp).
  void Start();
  void InstallSignals();
  void TakeModes();
  void TakeScreen();
  void TakeLines(const std::string& charset);
  void AddRestoreStep(std::function<void()> step);
  void HandBack();

  // Between the console's calls (terminal_events.cpp).
  void Paint();
  void Blink();
  [[nodiscard]] std::optional<std::chrono::milliseconds> UntilBlink() const;
  void HandleSignals();
  bool Collect(bool wait);
  [[noreturn]] void Gone();
  void Suspend();
  void Resume();
  void UpdateSize();

  static void Write(const std::string& bytes);
  // Writes `bytes` after the codes that take the screen, where those are still held back.
  void Send(const std::string& bytes);
  [[nodiscard]] bool ScreenTaken() const { return unsent_.empty(); }

  // The keys decoded, pastes taken as text for the line being typed (terminal.cpp).
  bool KeysWaiting();
  void TakeDecodedKeys();
  void TakePaste(const KeyDecoder::Paste& paste);

  Palette palette_;
  bool plain_;
  termios startModes_{};    // the terminal's modes before the program changed them
  termios programModes_{};  // the modes the program runs in
  std::optional<SignalGuard> signals_;
  std::optional<TerminalInput> input_;
  std::unique_ptr<TerminalCodes> codes_;
  std::optional<FrameWriter> writer_;  // the screen's frames, or
  std::optional<LineWriter> lines_;    // its text as lines
  // Run last first on the way out: each gives back one thing the start took.
  std::vector<std::function<void()>> restoreSteps_;

  std::deque<std::string> keys_;  // decoded, for the console to read
  Screen shown_;                  // the frame on the terminal, drawn again after a resize or a stop
  bool cursorVisible_ = false;
  bool beeped_ = false;  // since input was last found waiting for nothing
  bool onScreen_ = false;  // the program draws on the terminal: started and not handed back or gone
  // The codes that take the screen, held back to go out in one write with the first frame.
  std::string unsent_;
  bool tooSmall_ = false;       // the window is below 80x25 and shows the notice instead
  WindowSize environmentSize_;  // LINES and COLUMNS as found at start
  WindowSize window_;

  bool terminalBlinks_ = true;  // terminfo has blink: the terminal blinks the blinking cells
  ProgramBlink blink_;          // where it does not, the program blinks them
};

}  // namespace compat
