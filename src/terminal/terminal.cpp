/*
 * Carries out the console's calls on one shared State, which holds the frame shown, the input and
 * the output. Show stores a frame before painting it, so that later repaints have it, and the key
 * calls alternate between looking for a key and collecting input until one of them settles the
 * answer.
 */
#include "terminal/terminal.h"

#include <memory>
#include <string>

#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_state.h"

// clang-format off
#include <curses.h>
// clang-format on

namespace compat {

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
  // Otherwise the blink state never starts, and Visible gives the screen unchanged.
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
    // Done on each pass, since Collect's wait is limited to the next blink turn: the pass after it
    // repaints, then waits again.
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
  // Let go only after endwin, so that a handler running before then still writes the restore
  // codes, and before the final screen, so that none are written into it.
  HoldScreen(false);
  state_->released = true;
  state_->output.LeaveFinalScreen(finalScreen, state_->alternateScreen);
}

}  // namespace compat
