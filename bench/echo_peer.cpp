// The trivial program the latency figures are compared with: echoes each byte typed, at once.
#include <termios.h>
#include <unistd.h>

int main() {
  termios modes{};
  tcgetattr(0, &modes);
  cfmakeraw(&modes);
  tcsetattr(0, TCSANOW, &modes);
  char byte = 0;
  while (read(0, &byte, 1) == 1) {
    if (write(1, &byte, 1) != 1) {
      return 1;
    }
  }
  return 0;
}
