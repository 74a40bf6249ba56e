// The program on a terminal that stops reading (a frozen remote link), played by a pseudo-
// terminal whose other side this test holds and stops reading: a signal must still end the
// program at once, by that signal, with the terminal's modes put back. Also: the modes the
// program runs with make a read return at once with what is there.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "compat_runs.h"

namespace compat::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The program in a pseudo-terminal of 80x25; this side reads only when asked.
class PtyProgram {
 public:
  PtyProgram() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      std::string binary = CompatBinary;
      std::array<char*, 2> argv = {binary.data(), nullptr};
      std::string term = "TERM=xterm-256color";
      std::string lang = "LANG=C.UTF-8";
      std::array<char*, 3> environment = {term.data(), lang.data(), nullptr};
      execve(binary.c_str(), argv.data(), environment.data());
      _exit(127);
    }
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;
  PtyProgram(PtyProgram&&) = delete;
  PtyProgram& operator=(PtyProgram&&) = delete;
  ~PtyProgram() {
    if (!ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }

  [[nodiscard]] bool Started() const { return pid_ > 0; }
  [[nodiscard]] int Pid() const { return pid_; }

  // Reads output until `text` has come, or the timeout.
  [[nodiscard]] bool ReadUntil(std::string_view text, std::chrono::milliseconds timeout = 5s) const {
    const auto deadline = Clock::now() + timeout;
    std::string output;
    while (Clock::now() < deadline && output.find(text) == std::string::npos) {
      timeval wait{0, 10000};
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(master_, &readable);
      if (select(master_ + 1, &readable, nullptr, nullptr, &wait) > 0) {
        std::array<char, 4096> bytes{};
        const ssize_t count = read(master_, bytes.data(), bytes.size());
        if (count <= 0) {
          return false;
        }
        output.append(bytes.data(), static_cast<std::size_t>(count));
      }
    }
    return output.find(text) != std::string::npos;
  }

  // A new window size: the program draws its whole screen again.
  void Resize(int rows) const {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &size);
  }

  // Whether the program sleeps in write(), as it does once the terminal's buffer is full.
  [[nodiscard]] bool BlockedWriting() const {
    std::ifstream syscall("/proc/" + std::to_string(pid_) + "/syscall");
    long number = -1;
    syscall >> number;
    return number == SYS_write;
  }

  [[nodiscard]] termios Modes() const {
    termios modes{};
    tcgetattr(master_, &modes);
    return modes;
  }

  // How the program ended and how long after the call, or nothing within the timeout.
  std::optional<int> WaitForEnd(std::chrono::milliseconds timeout, Clock::duration& took) {
    const auto start = Clock::now();
    while (Clock::now() - start < timeout) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        took = Clock::now() - start;
        ended_ = true;
        return status;
      }
      std::this_thread::sleep_for(1ms);
    }
    return std::nullopt;
  }

 private:
  int pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
};

// Whole repaints until the program is stuck in write() on the full terminal; false if it never is.
bool StallOutput(const PtyProgram& program) {
  const auto deadline = Clock::now() + 5s;
  for (int step = 0; Clock::now() < deadline; ++step) {
    program.Resize(step % 2 == 0 ? 26 : 25);
    std::this_thread::sleep_for(2ms);
    // Still stuck a moment later: not a write that was about to finish.
    if (program.BlockedWriting()) {
      std::this_thread::sleep_for(50ms);
      if (program.BlockedWriting()) {
        return true;
      }
    }
  }
  return false;
}

class StalledOutput : public ::testing::TestWithParam<int> {};

TEST_P(StalledOutput, ASignalEndsTheProgramWithin100MillisecondsByThatSignal) {
  const int signal = GetParam();
  PtyProgram program;
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.ReadUntil(TitleShows));
  ASSERT_TRUE(StallOutput(program)) << "the program never blocked writing";

  kill(program.Pid(), signal);
  Clock::duration took{};
  const auto status = program.WaitForEnd(2s, took);
  ASSERT_TRUE(status.has_value()) << "still running 2 s after the signal";
  EXPECT_LT(took, 100ms) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
  ASSERT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), signal);
  // The modes go back without waiting for the terminal to read.
  const termios modes = program.Modes();
  EXPECT_NE(modes.c_lflag & ECHO, 0U);
  EXPECT_NE(modes.c_lflag & ICANON, 0U);
}

INSTANTIATE_TEST_SUITE_P(Signals, StalledOutput, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Another process on the same terminal may take the bytes between the program's select and its
// read: with no minimum count and no time, the read returns at once instead of blocking.
TEST(StalledOutput, TheProgramReadsWithNoMinimumCountAndNoTime) {
  const PtyProgram program;
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.ReadUntil(TitleShows));
  const termios modes = program.Modes();
  EXPECT_EQ(modes.c_cc[VMIN], 0);
  EXPECT_EQ(modes.c_cc[VTIME], 0);
  EXPECT_EQ(modes.c_lflag & ICANON, 0U);
}

}  // namespace
}  // namespace compat::e2e
