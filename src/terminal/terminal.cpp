#include "terminal/terminal.h"

#include <langinfo.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <optional>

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
  bool released = false;  // curses no longer drives the terminal: handed back, or gone
  bool gone = false;
  WindowSize environmentSize;  // LINES and COLUMNS as found at start: curses rewrites them

  void Start();
  void InstallSignals();
  void Release();

  void Paint();
  void HandleSignals();
  bool Collect(bool wait);
  [[noreturn]] void Gone();
  void Suspend();
  void Resume();
  void UpdateSize();
};

void Terminal::State::InstallSignals() {
  if (tcgetattr(STDIN_FILENO, &startModes) != 0) {
    throw TerminalUnusable(std::string("the terminal's modes cannot be read: ") + std::strerror(errno));
  }
  KeepModesForRestore(startModes);
  signals.emplace();
  // select watches descriptors below FD_SETSIZE only.
  if (!signals->Installed() || signals->WakeDescriptor() >= FD_SETSIZE) {
    signals.reset();
    throw TerminalUnusable("no file descriptor is left for watching signals");
  }
}

void Terminal::State::Start() {
  InstallSignals();
  // The character set alone: numbers keep their point, and the other parts of the user's locale
  // would only cost the time to load them.
  std::setlocale(LC_CTYPE, "");
  const char* charset = nl_langinfo(CODESET);
  input.emplace(signals->WakeDescriptor(), charset);
  const bool utf8 = std::strcmp(charset, "UTF-8") == 0;
  // The window's size from the terminal, not from LINES and COLUMNS left in the environment
  // (unless the terminal reports none: UpdateSize).
  environmentSize = SizeFromEnvironment();
  use_tioctl(TRUE);
  screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    signals.reset();
    throw TerminalUnusable("the terminal could not be started");
  }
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
  output.SetUp(utf8, palette, mainLook);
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
  signals.reset();
}

void Terminal::State::Paint() {
  if (!released) {
    output.Draw(shown, cursorVisible, tooSmall);
  }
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
  switch (input->Collect(wait)) {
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
  released = true;
  gone = true;
  throw ConsoleClosed{HangUpStatus};
}

void Terminal::State::Suspend() {
  output.LetGo();
  endwin();
  HoldScreen(false);
  StopUntilContinued();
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
  reset_prog_mode();
  HoldScreen(true);
  UpdateSize();
  clearok(curscr, TRUE);
  Paint();
}

void Terminal::State::UpdateSize() {
  if (const WindowSize size = MeasureWindow(environmentSize); size.rows > 0 && size.columns > 0) {
    resize_term(size.rows, size.columns);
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
  state->Start();
  return std::unique_ptr<Terminal>(new Terminal(std::move(state)));
}

Terminal::~Terminal() { state_->Release(); }

void Terminal::Show(const Screen& screen, bool cursorVisible) {
  state_->shown = screen;
  state_->cursorVisible = cursorVisible;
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
