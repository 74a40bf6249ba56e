#include "terminal/terminal.h"

#include <langinfo.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "terminal/program_blink.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_modes.h"
#include "terminal/terminal_output.h"
#include "terminal/terminal_signals.h"
#include "terminal/window_size.h"

// clang-format off
#include <curses.h>
// clang-format on

namespace compat {

namespace {

constexpr int HangUpStatus = 128 + SIGHUP;

// Curses starts at `size`, taken from the environment (where it wins over what the terminal
// reports), wherever it is known.
void StartSize(const WindowSize& size) {
  use_tioctl(FALSE);
  use_env(TRUE);
  if (size.rows > 0) {
    setenv("LINES", std::to_string(size.rows).c_str(), 1);
  }
  if (size.columns > 0) {
    setenv("COLUMNS", std::to_string(size.columns).c_str(), 1);
  }
}

}  // namespace

struct Terminal::State {
  termios startModes{};  // the terminal's modes before the program changed them
  Palette palette = Palette::Pc;
  Look mainLook{};
  std::optional<SignalGuard> signals;
  std::optional<TerminalInput> input;
  TerminalOutput output;
  SCREEN* screen = nullptr;
  bool alternateScreen = false;  // the terminal has a screen of its own for programs like this
  Screen shown;                  // the frame on the terminal, drawn again after a resize or a stop
  bool cursorVisible = false;
  bool tooSmall = false;  // the window is below 80x25 and shows the notice instead
  bool released = true;   // curses does not drive the terminal: not yet started, handed back, or gone
  bool gone = false;
  WindowSize environmentSize;  // LINES and COLUMNS as found at start: curses rewrites them

  bool terminalBlinks = true;  // terminfo has blink: the terminal blinks the blinking cells
  ProgramBlink blink;          // where it does not, the program blinks them

  void Start();
  void InstallSignals();
  void TakeTerminal();
  void Release();
  void Abandon();

  void Paint();
  void Blink();
  [[nodiscard]] std::optional<std::chrono::milliseconds> UntilBlink() const;
  void HandleSignals();
  bool Collect(bool wait);
  [[noreturn]] void Gone();
  void Suspend();
  void Resume();
  void UpdateSize();
};

void Terminal::State::InstallSignals() {
  signals.emplace();
  // select watches descriptors below FD_SETSIZE only.
  if (!signals->Installed() || signals->WakeDescriptor() >= FD_SETSIZE) {
    signals.reset();
    throw TerminalUnusable("no file descriptor is left for watching signals");
  }
  // Started in the background: the modes to keep are those of the foreground it comes to.
  WaitWhileInBackground();
  if (tcgetattr(STDIN_FILENO, &startModes) != 0) {
    signals.reset();
    throw TerminalUnusable(std::string("the terminal's modes cannot be read: ") + std::strerror(errno));
  }
  KeepModesForRestore(startModes);
}

void Terminal::State::Start() {
  InstallSignals();
  MakeOutputBlock();
  // The character set alone: numbers keep their point, and the other parts of the user's locale
  // would only cost the time to load them.
  std::setlocale(LC_CTYPE, "");
  input.emplace(signals->WakeDescriptor(), nl_langinfo(CODESET));
  // The window's size from the terminal, not from LINES and COLUMNS left in the environment
  // (unless the terminal reports none: UpdateSize), and within bounds from the start: curses
  // takes the size the environment then holds.
  environmentSize = SizeFromEnvironment();
  StartSize(MeasureWindow(environmentSize));
  screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    RestoreStatusFlags();
    signals.reset();
    throw TerminalUnusable("the terminal could not be started");
  }
  released = false;
  // Whatever fails from here on, the terminal comes back whole before the error goes on.
  try {
    TakeTerminal();
  } catch (...) {
    Abandon();
    throw;
  }
}

// Curses has started on the terminal: the modes, the screen and the first size.
void Terminal::State::TakeTerminal() {
  // From the first byte curses writes, a way out knows how to hand the screen back.
  alternateScreen = !TerminfoString("smcup").empty();
  KeepRestoreCodes(ExitCodes(alternateScreen, LINES));
  HoldScreen(true);
  // Every frame is drawn to the end: the console already skips frames while keys are typed ahead.
  typeahead(-1);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  SetProgramModes();
  // Keys are decoded from the bytes read (KeyDecoder), not by curses.
  keypad(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  curs_set(0);
  output.SetUp(nl_langinfo(CODESET), palette, mainLook);
  terminalBlinks = !TerminfoString("blink").empty();
  UpdateSize();
}

void Terminal::State::Release() {
  if (!released) {
    output.LetGo();
    endwin();
    HoldScreen(false);
    released = true;
  }
  if (screen != nullptr && !gone) {
    delscreen(screen);
    screen = nullptr;
  }
  RestoreStatusFlags();
  signals.reset();
}

// The start failed half-way: curses leaves its screen, and the modes go back as they were found
// even where curses set them while its output went nowhere (Unseen).
void Terminal::State::Abandon() {
  Release();
  tcsetattr(STDIN_FILENO, TCSANOW, &startModes);
}

void Terminal::State::Paint() {
  if (!released) {
    output.Draw(blink.Visible(shown), cursorVisible, tooSmall);
  }
}

// The blinking the terminal cannot do: the blinking cells drawn again at each turn of the half
// period, and nothing else.
void Terminal::State::Blink() {
  if (!released && !tooSmall && blink.Turn(ProgramBlink::Clock::now())) {
    Paint();
  }
}

// How long a wait for a key may last before Blink has work to do; nothing while none blinks.
std::optional<std::chrono::milliseconds> Terminal::State::UntilBlink() const {
  if (released || tooSmall) {
    return std::nullopt;
  }
  const auto until = blink.UntilChange(ProgramBlink::Clock::now());
  if (!until.has_value()) {
    return std::nullopt;
  }
  // Rounded up: woken before the turn, the wait would only begin again.
  return std::chrono::ceil<std::chrono::milliseconds>(*until);
}

// Interrupt, terminate and hang-up need nothing here: their handlers end the program.
void Terminal::State::HandleSignals() {
  if (TakeSuspendRequest()) {
    Suspend();
  }
  if (TakeContinued()) {
    Resume();
  }
  if (TakeResize()) {
    UpdateSize();
    clearok(curscr, TRUE);
    Paint();
  }
}

// True when there may be more to do; see InputResult.
bool Terminal::State::Collect(bool wait) {
  switch (input->Collect(wait, UntilBlink())) {
    case InputResult::Progress:
      return true;
    case InputResult::Quiet:
      return false;
    case InputResult::Closed:
      break;
  }
  Gone();
}

// The terminal has hung up: put its modes back and write nothing more to it.
void Terminal::State::Gone() {
  HoldScreen(false);
  tcsetattr(STDIN_FILENO, TCSANOW, &startModes);
  RestoreStatusFlags();
  released = true;
  gone = true;
  throw ConsoleClosed{HangUpStatus};
}

void Terminal::State::Suspend() {
  output.LetGo();
  // The shell may take the terminal back before this is done (another process of the job stops
  // at once): the terminal is handed back all the same.
  WithoutBackgroundStops([] { endwin(); });
  HoldScreen(false);
  RestoreStatusFlags();
  StopUntilContinued();
  MakeOutputBlock();
  HoldScreen(true);
  ComeBackUnseen();
  WriteTerminfo("smcup");
  // Hidden, whatever curses took it for; Paint shows it again where the screen has it.
  WriteTerminfo("civis");
  curs_set(0);
  Resume();
}

// Back from a stop: the shell may have changed the modes, the size or what is on the screen.
void Terminal::State::Resume() {
  WaitWhileInBackground();
  reset_prog_mode();
  HoldScreen(true);
  UpdateSize();
  clearok(curscr, TRUE);
  Paint();
}

void Terminal::State::UpdateSize() {
  if (const WindowSize size = MeasureWindow(environmentSize); size.rows > 0 && size.columns > 0) {
    if (resize_term(size.rows, size.columns) != OK) {
      throw std::runtime_error("the window's new size of " + std::to_string(size.rows) + " by " +
                               std::to_string(size.columns) + " cannot be taken");
    }
  }
  output.ForgetPainted();
  KeepRestoreCodes(ExitCodes(alternateScreen, LINES));
  tooSmall = LINES < ScreenRows || COLS < ScreenColumns;
  input->Discard(tooSmall);
}

Terminal::Terminal(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<Terminal> Terminal::Open(Palette palette, Look mainLook) {
  if (const std::string problem = UsabilityProblem(); !problem.empty()) {
    throw TerminalUnusable(problem);
  }
  auto state = std::make_unique<State>();
  state->palette = palette;
  state->mainLook = mainLook;
  // Made first, so that nothing can fail between the start and the owner that hands it back.
  std::unique_ptr<Terminal> terminal(new Terminal(std::move(state)));
  terminal->state_->Start();
  return terminal;
}

Terminal::~Terminal() { state_->Release(); }

void Terminal::Show(const Screen& screen, bool cursorVisible) {
  state_->shown = screen;
  state_->cursorVisible = cursorVisible;
  if (!state_->terminalBlinks) {
    state_->blink.Show(screen, ProgramBlink::Clock::now());
  }
  state_->Paint();
}

bool Terminal::KeyWaiting() {
  for (;;) {
    if (!state_->tooSmall && state_->input->HasKey()) {
      return true;
    }
    if (!state_->Collect(false)) {
      return false;
    }
  }
}

std::string Terminal::ReadKey(bool wait) {
  for (;;) {
    state_->HandleSignals();
    state_->Blink();
    if (!state_->tooSmall && state_->input->HasKey()) {
      return state_->input->TakeKey();
    }
    if (!state_->Collect(wait)) {
      return "";
    }
  }
}

void Terminal::Beep() {
  if (!state_->released) {
    beep();
  }
}

void Terminal::Close(const Screen& finalScreen) {
  if (state_->released) {
    return;
  }
  state_->output.LetGo();
  endwin();
  HoldScreen(false);
  state_->released = true;
  state_->output.LeaveFinalScreen(finalScreen, state_->alternateScreen);
}

}  // namespace compat
