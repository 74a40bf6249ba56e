// A wait done as a continuous poll of the keyboard, for comparison with the program's blocking wait.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

int main() {
  termios modes{};
  tcgetattr(0, &modes);
  cfmakeraw(&modes);
  tcsetattr(0, TCSANOW, &modes);
  fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
  char byte = 0;
  for (;;) {
    if (read(0, &byte, 1) == 1) {
      return 0;
    }
  }
}
