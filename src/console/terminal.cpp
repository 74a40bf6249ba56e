#include "console/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#include "console/cp437.h"
#include "console/key_decoder.h"
#include "console/screen_text.h"

// clang-format off
// Last: term.h defines macros with short lower-case names.
#include <curses.h>
#include <term.h>
// clang-format on

namespace compat {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::array<int, 6> ControlSignals = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::array<int, 6> CrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
constexpr int HangUpStatus = 128 + SIGHUP;

constexpr std::array<std::string_view, 2> SmallWindowNotice = {
    "This window is too small for compat.",
    "Please make it at least 80 columns by 25 rows.",
};

// A signal handler reaches only what lives at file scope: the flags it raises for the main flow,
// and what a crash needs to hand the terminal back.
struct SignalRecord {
  volatile std::sig_atomic_t ending = 0;  // the number of a SIGINT or SIGTERM received
  volatile std::sig_atomic_t hungUp = 0;
  volatile std::sig_atomic_t suspend = 0;
  volatile std::sig_atomic_t continued = 0;
  volatile std::sig_atomic_t resized = 0;
  std::array<char, 256> restore{};  // terminal codes that leave the program's screen
  volatile std::sig_atomic_t restoreLength = 0;
  termios modes{};  // the terminal's modes before the program changed them
  volatile std::sig_atomic_t haveModes = 0;
};

SignalRecord signalRecord;

void OnControlSignal(int number) {
  switch (number) {
    case SIGINT:
    case SIGTERM:
      signalRecord.ending = number;
      break;
    case SIGHUP:
      signalRecord.hungUp = 1;
      break;
    case SIGTSTP:
      signalRecord.suspend = 1;
      break;
    case SIGCONT:
      signalRecord.continued = 1;
      break;
    case SIGWINCH:
      signalRecord.resized = 1;
      break;
    default:
      break;
  }
}

// Only async-signal-safe calls. SA_RESETHAND has put the default action back, so the signal,
// raised again, ends the program as it would have without us.
void OnCrashSignal(int number) {
  if (signalRecord.restoreLength > 0) {
    const ssize_t written =
        write(STDOUT_FILENO, signalRecord.restore.data(), static_cast<std::size_t>(signalRecord.restoreLength));
    static_cast<void>(written);
  }
  if (signalRecord.haveModes != 0) {
    tcsetattr(STDIN_FILENO, TCSANOW, &signalRecord.modes);
  }
  raise(number);
}

std::string TerminalString(const char* name) {
  const char* value = tigetstr(name);
  // terminfo's "not a string capability" is the address -1.
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) {  // NOLINT(performance-no-int-to-ptr)
    return "";
  }
  return value;
}

// Why the terminal cannot show the screen, or "" when it can. Reads terminfo, writes nothing.
std::string UsabilityProblem() {
  if (isatty(STDIN_FILENO) == 0) {
    return "standard input is not a terminal";
  }
  if (isatty(STDOUT_FILENO) == 0) {
    return "standard output is not a terminal";
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    return "TERM is not set, so the type of terminal is unknown";
  }
  const std::string name = type;
  if (name == "dumb") {
    return "the terminal type dumb (TERM) cannot place the cursor";
  }
  int error = 0;
  if (setupterm(type, STDOUT_FILENO, &error) != OK) {
    return "the terminal type " + name + " (TERM) is not known to terminfo";
  }
  const bool canPlaceCursor = !TerminalString("cup").empty();
  del_curterm(cur_term);
  if (!canPlaceCursor) {
    return "the terminal type " + name + " (TERM) cannot place the cursor";
  }
  return "";
}

chtype LineDrawingOf(LineGlyph glyph) {
  switch (glyph) {
    case LineGlyph::HorizontalLine:
      return ACS_HLINE;
    case LineGlyph::VerticalLine:
      return ACS_VLINE;
    case LineGlyph::UpperLeftCorner:
      return ACS_ULCORNER;
    case LineGlyph::UpperRightCorner:
      return ACS_URCORNER;
    case LineGlyph::LowerLeftCorner:
      return ACS_LLCORNER;
    case LineGlyph::LowerRightCorner:
      return ACS_LRCORNER;
    case LineGlyph::LeftTee:
      return ACS_LTEE;
    case LineGlyph::RightTee:
      return ACS_RTEE;
    case LineGlyph::TopTee:
      return ACS_TTEE;
    case LineGlyph::BottomTee:
      return ACS_BTEE;
    case LineGlyph::Cross:
      return ACS_PLUS;
    case LineGlyph::Block:
      return ACS_BLOCK;
    case LineGlyph::Shade:
      return ACS_CKBOARD;
    case LineGlyph::Degree:
      return ACS_DEGREE;
    case LineGlyph::PlusMinus:
      return ACS_PLMINUS;
    case LineGlyph::LessEqual:
      return ACS_LEQUAL;
    case LineGlyph::GreaterEqual:
      return ACS_GEQUAL;
    case LineGlyph::Pi:
      return ACS_PI;
    case LineGlyph::Sterling:
      return ACS_STERLING;
    case LineGlyph::Bullet:
      return ACS_BULLET;
    case LineGlyph::Diamond:
      return ACS_DIAMOND;
    case LineGlyph::UpArrow:
      return ACS_UARROW;
    case LineGlyph::DownArrow:
      return ACS_DARROW;
    case LineGlyph::RightArrow:
      return ACS_RARROW;
    case LineGlyph::LeftArrow:
      return ACS_LARROW;
    case LineGlyph::None:
      break;
  }
  return 0;
}

void WriteAll(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// What a crash writes to leave the program's screen: precomputed, for no allocation in a handler.
void SaveCrashRestore() {
  const std::string restore = TerminalString("rmcup") + TerminalString("cnorm") + TerminalString("sgr0");
  const std::size_t length = std::min(restore.size(), signalRecord.restore.size());
  std::copy_n(restore.begin(), length, signalRecord.restore.begin());
  signalRecord.restoreLength = static_cast<std::sig_atomic_t>(length);
}

// How one pair of PC colours, or one code page 437 character, comes out on this terminal.
struct ColorOnTerminal {
  attr_t attributes = A_NORMAL;
  short pair = 0;
  bool blank = false;  // the text cannot be seen: a blank goes out in its place
};

struct GlyphOnTerminal {
  wchar_t character = L' ';
  attr_t attributes = A_NORMAL;
};

constexpr int ColorCount = 32 * 8;  // foregrounds 0..31 by backgrounds 0..7
constexpr int GlyphCount = 256;

int ColorIndexOf(const Cell& cell) { return cell.foreground * 8 + cell.background; }

// Cells are three bytes with no padding, so a row compares as memory at once.
static_assert(std::has_unique_object_representations_v<Cell>);
bool SameCells(const Cell* first, const Cell* second, int count) {
  return std::memcmp(first, second, static_cast<std::size_t>(count) * sizeof(Cell)) == 0;
}

}  // namespace

struct Terminal::State {
  SCREEN* screen = nullptr;
  ColorKind colors = ColorKind::Monochrome;
  bool utf8 = false;
  bool alternateScreen = false;  // the terminal has a screen of its own for programs like this
  KeyDecoder decoder;
  Clock::time_point lastByte;
  Screen shown;                   // the frame on the terminal, drawn again after a resize or a suspension
  std::optional<Screen> painted;  // what the curses window holds, when it holds a whole frame
  bool cursorVisible = false;
  bool tooSmall = false;  // the window is below 80x25 and shows the notice instead
  bool released = false;  // curses no longer drives the terminal: handed back, or gone
  bool gone = false;
  sigset_t startMask{};  // the signal mask at start, in force again while waiting for input
  std::array<struct sigaction, ControlSignals.size()> previousControl{};
  std::array<struct sigaction, CrashSignals.size()> previousCrash{};
  // Worked out once: a frame hands curses a few hundred cells.
  std::array<ColorOnTerminal, ColorCount> colorLooks{};
  std::array<GlyphOnTerminal, GlyphCount> glyphLooks{};

  bool Start(std::string& problem);
  void Release();

  void InstallSignals();
  void RestoreSignals();
  void SetUpColors();
  void WorkOutLooks();
  static void StopFlowControl();

  void Paint();
  void PaintCells();
  void PaintRun(int line, int start, int length);
  void PaintNotice();
  [[nodiscard]] cchar_t CursesCellOf(const Cell& cell) const;

  void HandleSignals();
  bool Collect(bool wait);
  [[noreturn]] void Gone();
  void Suspend();
  void Resume();
  void UpdateSize();
};

bool Terminal::State::Start(std::string& problem) {
  tcgetattr(STDIN_FILENO, &signalRecord.modes);
  signalRecord.haveModes = 1;
  InstallSignals();
  std::setlocale(LC_ALL, "");
  // Numbers are printed with a point whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  // The window's size from the terminal, not from LINES and COLUMNS left in the environment.
  use_tioctl(TRUE);
  screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    problem = "the terminal could not be started";
    RestoreSignals();
    return false;
  }
  // Every frame is drawn to the end: the console already skips frames while keys are typed ahead.
  typeahead(-1);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  StopFlowControl();
  // Keys are decoded from the bytes read (KeyDecoder), not by curses.
  keypad(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  curs_set(0);
  SetUpColors();
  WorkOutLooks();
  // Until curses has once been left and resumed it flushes its output at every cursor movement,
  // a write for each row; one cycle now, before anything is drawn, lets a frame go out in one.
  refresh();
  endwin();
  refresh();
  alternateScreen = !TerminalString("smcup").empty();
  SaveCrashRestore();
  UpdateSize();
  lastByte = Clock::now();
  return true;
}

void Terminal::State::Release() {
  if (!released) {
    endwin();
    released = true;
  }
  if (screen != nullptr && !gone) {
    delscreen(screen);
    screen = nullptr;
  }
  RestoreSignals();
}

void Terminal::State::InstallSignals() {
  sigset_t blocked;
  sigemptyset(&blocked);
  for (std::size_t index = 0; index < ControlSignals.size(); ++index) {
    const int number = ControlSignals.at(index);
    sigaction(number, nullptr, &previousControl.at(index));
    // A signal ignored by whoever started us (nohup, a shell without job control) stays ignored.
    if (previousControl.at(index).sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = OnControlSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a signal ends the wait for input at once
    sigaction(number, &action, nullptr);
    sigaddset(&blocked, number);
  }
  // Blocked except inside ppoll, so that a signal can never slip in just before a wait.
  sigprocmask(SIG_BLOCK, &blocked, &startMask);
  for (std::size_t index = 0; index < CrashSignals.size(); ++index) {
    struct sigaction action {};
    action.sa_handler = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(CrashSignals.at(index), &action, &previousCrash.at(index));
  }
}

void Terminal::State::RestoreSignals() {
  signalRecord.restoreLength = 0;
  for (std::size_t index = 0; index < CrashSignals.size(); ++index) {
    sigaction(CrashSignals.at(index), &previousCrash.at(index), nullptr);
  }
  for (std::size_t index = 0; index < ControlSignals.size(); ++index) {
    sigaction(ControlSignals.at(index), &previousControl.at(index), nullptr);
  }
  sigprocmask(SIG_SETMASK, &startMask, nullptr);
}

// Ctrl-S would freeze the screen with no sign of why, and Ctrl-C with it while a frame is written.
void Terminal::State::StopFlowControl() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
    // Remembered as the program's modes, for coming back from a suspension.
    def_prog_mode();
  }
}

void Terminal::State::SetUpColors() {
  colors = ColorKind::Monochrome;
  if (!has_colors() || start_color() != OK) {
    return;
  }
  // No use_default_colors(): "black" must stay black on a terminal with a light theme.
  if (COLORS >= 16 && COLOR_PAIRS >= 129) {
    colors = ColorKind::Sixteen;
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 16; ++foreground) {
        init_pair(static_cast<short>(1 + background * 16 + foreground), static_cast<short>(foreground),
                  static_cast<short>(background));
      }
    }
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    colors = ColorKind::Eight;
    // Pairs 1..63: pair 0 is not ours to set, so white on white has none (LookOf avoids it).
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 8; ++foreground) {
        const int pair = 1 + background * 8 + foreground;
        if (pair < 64) {
          init_pair(static_cast<short>(pair), static_cast<short>(foreground), static_cast<short>(background));
        }
      }
    }
  }
}

void Terminal::State::WorkOutLooks() {
  for (int index = 0; index < ColorCount; ++index) {
    const CellLook look =
        LookOf(Cell{' ', static_cast<std::uint8_t>(index / 8), static_cast<std::uint8_t>(index % 8)}, colors);
    ColorOnTerminal& color = colorLooks.at(index);
    color.attributes = A_NORMAL;
    if (look.bold) {
      color.attributes |= A_BOLD;
    }
    if (look.blink) {
      color.attributes |= A_BLINK;
    }
    if (look.reverse) {
      color.attributes |= A_REVERSE;
    }
    color.pair = 0;
    if (colors == ColorKind::Sixteen) {
      color.pair = static_cast<short>(1 + look.background * 16 + look.foreground);
    } else if (colors == ColorKind::Eight) {
      color.pair = static_cast<short>(1 + look.background * 8 + look.foreground);
    }
    color.blank = look.blank;
  }
  for (int code = 0; code < GlyphCount; ++code) {
    const auto character = static_cast<std::uint8_t>(code);
    GlyphOnTerminal& glyph = glyphLooks.at(code);
    glyph.attributes = A_NORMAL;
    if (utf8) {
      glyph.character = static_cast<wchar_t>(GlyphOf(character));
    } else if (const chtype line = LineDrawingOf(LineGlyphOf(character)); line != 0) {
      glyph.character = static_cast<wchar_t>(line & A_CHARTEXT);
      glyph.attributes = line & A_ALTCHARSET;
    } else {
      glyph.character = static_cast<wchar_t>(AsciiStandIn(character));
    }
  }
}

cchar_t Terminal::State::CursesCellOf(const Cell& cell) const {
  const ColorOnTerminal& color = colorLooks.at(ColorIndexOf(cell));
  std::array<wchar_t, 2> text = {L' ', L'\0'};
  attr_t attributes = color.attributes;
  if (!color.blank) {
    const GlyphOnTerminal& glyph = glyphLooks.at(cell.character);
    text[0] = glyph.character;
    attributes |= glyph.attributes;
  }
  cchar_t result{};
  setcchar(&result, text.data(), attributes, color.pair, nullptr);
  return result;
}

void Terminal::State::PaintRun(int line, int start, int length) {
  std::array<cchar_t, ScreenColumns> run;  // only its first `length` cells are used
  const auto& cells = shown.cells.at(line);
  for (int index = 0; index < length; ++index) {
    run.at(index) = CursesCellOf(cells.at(start + index));
  }
  mvadd_wchnstr(line, start, run.data(), length);
}

// Only the runs of cells that differ from the frame already in the window go to curses again.
void Terminal::State::PaintCells() {
  const bool whole = !painted.has_value();
  for (int line = 0; line < ScreenRows; ++line) {
    if (whole) {
      PaintRun(line, 0, ScreenColumns);
      continue;
    }
    const auto& now = shown.cells.at(line);
    const auto& before = painted->cells.at(line);
    if (SameCells(before.data(), now.data(), ScreenColumns)) {
      continue;
    }
    for (int column = 0; column < ScreenColumns;) {
      if (before.at(column) == now.at(column)) {
        ++column;
        continue;
      }
      const int start = column;
      while (column < ScreenColumns && before.at(column) != now.at(column)) {
        ++column;
      }
      PaintRun(line, start, column - start);
    }
  }
  painted = shown;
  if (!whole) {
    return;
  }
  // Whatever the window has beyond 80x25 stays black.
  const cchar_t black = CursesCellOf(Cell{});
  for (int line = 0; line < LINES; ++line) {
    if (line >= ScreenRows) {
      mvhline_set(line, 0, &black, COLS);
    } else if (COLS > ScreenColumns) {
      mvhline_set(line, ScreenColumns, &black, COLS - ScreenColumns);
    }
  }
}

void Terminal::State::PaintNotice() {
  painted.reset();
  const cchar_t black = CursesCellOf(Cell{});
  for (int line = 0; line < LINES; ++line) {
    mvhline_set(line, 0, &black, COLS);
  }
  std::array<cchar_t, ScreenColumns> row{};
  for (std::size_t line = 0; line < SmallWindowNotice.size() && static_cast<int>(line) < LINES; ++line) {
    const std::string_view text = SmallWindowNotice.at(line);
    const int length = std::min({static_cast<int>(text.size()), COLS, ScreenColumns});
    for (int column = 0; column < length; ++column) {
      row.at(column) = CursesCellOf(Cell{static_cast<std::uint8_t>(text.at(column)), 7, 0});
    }
    mvadd_wchnstr(static_cast<int>(line), 0, row.data(), length);
  }
}

void Terminal::State::Paint() {
  if (released) {
    return;
  }
  const bool showCursor = cursorVisible && !tooSmall;
  if (!showCursor) {
    curs_set(0);
  }
  if (tooSmall) {
    PaintNotice();
    move(0, 0);
  } else {
    PaintCells();
    move(shown.cursorRow - 1, std::min(shown.cursorColumn, ScreenColumns) - 1);
  }
  refresh();
  if (showCursor) {
    curs_set(1);
  }
}

void Terminal::State::HandleSignals() {
  if (signalRecord.hungUp != 0) {
    Gone();
  }
  if (signalRecord.ending != 0) {
    throw ConsoleClosed{128 + signalRecord.ending};
  }
  if (signalRecord.suspend != 0) {
    signalRecord.suspend = 0;
    Suspend();
  }
  if (signalRecord.continued != 0) {
    signalRecord.continued = 0;
    Resume();
  }
  if (signalRecord.resized != 0) {
    signalRecord.resized = 0;
    UpdateSize();
    clearok(curscr, TRUE);
    Paint();
  }
}

// Waits for input (or only looks, without `wait`) and feeds what arrives to the decoder. True
// when there may be more to do: bytes decoded, a signal to handle, an Esc delay run out.
bool Terminal::State::Collect(bool wait) {
  int timeoutMs = wait ? -1 : 0;
  if (decoder.Holding()) {
    const auto held = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte).count();
    if (held >= KeyDecoder::EscDelayMs) {
      decoder.Idle(static_cast<int>(held));
      return true;
    }
    if (wait) {
      timeoutMs = KeyDecoder::EscDelayMs - static_cast<int>(held);
    }
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  timespec timeout{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1000000L};
  const int ready = ppoll(&input, 1, timeoutMs < 0 ? nullptr : &timeout, &startMask);
  if (ready < 0) {
    if (errno == EINTR) {
      return true;
    }
    Gone();
  }
  if (ready == 0) {
    return wait;
  }
  if ((input.revents & POLLIN) != 0) {
    std::array<char, 4096> bytes{};
    const ssize_t count = read(STDIN_FILENO, bytes.data(), bytes.size());
    if (count > 0) {
      decoder.Feed(std::string_view(bytes.data(), static_cast<std::size_t>(count)));
      lastByte = Clock::now();
      if (tooSmall) {
        decoder.DropKeys();
      }
      return true;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
      return true;
    }
  }
  Gone();
}

// The terminal has hung up: put its modes back and write nothing more to it.
void Terminal::State::Gone() {
  tcsetattr(STDIN_FILENO, TCSANOW, &signalRecord.modes);
  released = true;
  gone = true;
  throw ConsoleClosed{HangUpStatus};
}

void Terminal::State::Suspend() {
  endwin();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &stop, &ours);
  sigset_t suspendSignal;
  sigemptyset(&suspendSignal);
  sigaddset(&suspendSignal, SIGTSTP);
  raise(SIGTSTP);
  // The stop happens here, and the program goes on from here after `fg`.
  sigprocmask(SIG_UNBLOCK, &suspendSignal, nullptr);
  sigprocmask(SIG_BLOCK, &suspendSignal, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  // Take the SIGCONT of `fg` here rather than through its handler: one redraw is enough.
  sigset_t pending;
  sigpending(&pending);
  if (sigismember(&pending, SIGCONT) == 1) {
    sigset_t continueSignal;
    sigemptyset(&continueSignal);
    sigaddset(&continueSignal, SIGCONT);
    int taken = 0;
    sigwait(&continueSignal, &taken);
  }
  Resume();
}

// Back from a stop: the shell may have changed the modes, the size or what is on the screen.
void Terminal::State::Resume() {
  reset_prog_mode();
  UpdateSize();
  clearok(curscr, TRUE);
  Paint();
}

void Terminal::State::UpdateSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  painted.reset();
  tooSmall = LINES < ScreenRows || COLS < ScreenColumns;
  if (tooSmall) {
    decoder.DropKeys();
  }
}

Terminal::Terminal(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<Terminal> Terminal::Open(std::string& problem) {
  problem = UsabilityProblem();
  if (!problem.empty()) {
    return nullptr;
  }
  auto state = std::make_unique<State>();
  if (!state->Start(problem)) {
    return nullptr;
  }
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
    if (!state_->tooSmall && state_->decoder.HasKey()) {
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
    if (!state_->tooSmall && state_->decoder.HasKey()) {
      return state_->decoder.TakeKey();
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
  signalRecord.restoreLength = 0;
  endwin();
  state_->released = true;
  if (state_->alternateScreen) {
    WriteAll(FinalScreenText(finalScreen, state_->colors, state_->utf8));
  } else {
    // The frame stayed on the one screen this terminal has: only put the cursor back on it.
    const int column = std::clamp(finalScreen.cursorColumn, 1, ScreenColumns);
    WriteAll("\x1b[0m\x1b[" + std::to_string(finalScreen.cursorRow) + ";" + std::to_string(column) + "H");
  }
}

}  // namespace compat
