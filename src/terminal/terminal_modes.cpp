/*
 * Adjusts the terminal's modes through termios, and runs curses calls with standard output's
 * descriptor swapped for /dev/null and then put back.
 */
#include "terminal/terminal_modes.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <initializer_list>

// clang-format off
#include <curses.h>
// clang-format on

namespace compat {

void SetProgramModes() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    modes.c_cc[VMIN] = 0;
    modes.c_cc[VTIME] = 0;
    // TCSADRAIN lets pending output go out first and keeps keys typed ahead.
    tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
    // Remembered as the program's modes, for coming back from a suspension.
    def_prog_mode();
  }
}

void Unseen(void (*calls)()) {
  const int terminalOutput = dup(STDOUT_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // If any step fails, `calls` does not run at all.
  if (terminalOutput >= 0 && nowhere >= 0 && dup2(nowhere, STDOUT_FILENO) >= 0) {
    calls();
    dup2(terminalOutput, STDOUT_FILENO);
  }
  for (const int descriptor : {terminalOutput, nowhere}) {
    if (descriptor >= 0) {
      close(descriptor);
    }
  }
}

void ComeBackUnseen() {
  Unseen([] { refresh(); });
  // Curses now believes its picture is on the terminal: without this, the next refresh would send
  // only differences.
  clearok(curscr, TRUE);
}

}  // namespace compat
