#include "terminal/terminal_modes.h"

namespace compat {

termios ProgramModes(termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_lflag |= ISIG | NOFLSH;
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  // A line feed moves down and nothing else, as the entry's cud1 says.
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR | OCRNL | ONLRET);
  modes.c_cc[VMIN] = 0;
  modes.c_cc[VTIME] = 0;
  return modes;
}

}  // namespace compat
