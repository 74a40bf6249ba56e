// The trivial programs the latency figures are compared with. Without an argument it echoes each
// byte typed, at once. With FILE it writes back, for each byte typed, the next of the frames in
// FILE (each a decimal length, a line feed and its bytes), round and round: a program's own bytes
// replayed through the same pseudo-terminal, with none of its work.
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> frames;
  if (argc > 1) {
    std::ifstream in(argv[1], std::ios::binary);
    std::size_t length = 0;
    while (in >> length && in.get() == '\n') {
      std::string frame(length, '\0');
      in.read(frame.data(), static_cast<std::streamsize>(length));
      frames.push_back(std::move(frame));
    }
  }
  termios modes{};
  tcgetattr(0, &modes);
  cfmakeraw(&modes);
  tcsetattr(0, TCSANOW, &modes);
  char byte = 0;
  std::size_t next = 0;
  while (read(0, &byte, 1) == 1) {
    const std::string reply = frames.empty() ? std::string(1, byte) : frames.at(next++ % frames.size());
    if (write(1, reply.data(), reply.size()) != static_cast<ssize_t>(reply.size())) {
      return 1;
    }
  }
  return 0;
}
