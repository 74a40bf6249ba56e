#include "pty_process.h"

#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace compat::bench {

namespace {

std::string ReadProcFile(int pid, const char* name) {
  const std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// System calls a program sits in while it waits for a key, by this machine's own numbers; some
// architectures have only the p-forms of poll and select.
constexpr std::array WaitSyscalls = {
#ifdef SYS_poll
    long{SYS_poll},
#endif
#ifdef SYS_select
    long{SYS_select},
#endif
#ifdef SYS_ppoll_time64
    long{SYS_ppoll_time64},
#endif
#ifdef SYS_pselect6_time64
    long{SYS_pselect6_time64},
#endif
    long{SYS_pselect6},
    long{SYS_ppoll},
    long{SYS_read},
};

bool IsWaitSyscall(long number) { return std::ranges::find(WaitSyscalls, number) != WaitSyscalls.end(); }

}  // namespace

PtyProcess::PtyProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) {
    throw std::runtime_error("forkpty failed");
  }
  if (pid_ == 0) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) {
      args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> env;
    env.reserve(environment.size() + 1);
    for (const auto& variable : environment) {
      env.push_back(const_cast<char*>(variable.c_str()));
    }
    env.push_back(nullptr);
    execve(args[0], args.data(), env.data());
    _exit(127);
  }
}

PtyProcess::~PtyProcess() {
  if (!exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
}

void PtyProcess::Write(const std::string& bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno != EINTR) {
      throw std::runtime_error("write to the pty failed");
    }
    done += n > 0 ? static_cast<std::size_t>(n) : 0;
  }
}

std::string PtyProcess::ReadPending(int waitMs) {
  std::string bytes;
  pollfd fd{master_, POLLIN, 0};
  while (poll(&fd, 1, waitMs) > 0 && (fd.revents & POLLIN) != 0) {
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) {
      break;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
    waitMs = 0;
  }
  return bytes;
}

bool PtyProcess::BlockedOnInput() const {
  const std::string stat = ReadProcFile(pid_, "stat");
  const auto afterName = stat.rfind(')');
  if (afterName == std::string::npos || afterName + 2 >= stat.size() || stat[afterName + 2] != 'S') {
    return false;
  }
  const std::string syscall = ReadProcFile(pid_, "syscall");
  return !syscall.empty() && IsWaitSyscall(std::strtol(syscall.c_str(), nullptr, 10));
}

std::string PtyProcess::ReadUntilIdle(int timeoutMs, Clock::time_point& lastByte, bool outputDue) {
  // Output can reach this side of the pty a little after the program has gone back to waiting,
  // so idle means: waiting for input, with nothing arriving, for a short while.
  constexpr auto Quiet = std::chrono::milliseconds(5);
  // The harness sleeps in poll on the pty, so output is timed when it arrives, not at the next
  // look after a fixed sleep; /proc is read only while nothing arrives.
  constexpr timespec Look{0, 200000};
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string bytes;
  lastByte = Clock::now();
  auto busySince = lastByte;
  while (Clock::now() < deadline) {
    pollfd fd{master_, POLLIN, 0};
    const int ready = ppoll(&fd, 1, &Look, nullptr);
    if (ready > 0 && (fd.revents & POLLIN) != 0) {
      const auto arrived = Clock::now();
      const std::string more = ReadPending(0);
      if (!more.empty()) {
        bytes += more;
        lastByte = busySince = arrived;
        continue;
      }
    }
    if (ready > 0 && (fd.revents & (POLLHUP | POLLERR)) != 0) {
      // Hung up, with nothing left to read: the program has closed the terminal.
      break;
    }
    const auto now = Clock::now();
    if (!BlockedOnInput() || (outputDue && bytes.empty())) {
      busySince = now;
    } else if (now - busySince >= Quiet) {
      break;
    }
  }
  return bytes;
}

std::string PtyProcess::ReadUntilIdle(int timeoutMs) {
  Clock::time_point ignored;
  return ReadUntilIdle(timeoutMs, ignored);
}

long long PtyProcess::CpuNanoseconds() const { return std::atoll(ReadProcFile(pid_, "schedstat").c_str()); }

long long PtyProcess::Sleeps() const { return StatusNumber("voluntary_ctxt_switches:"); }

long long PtyProcess::StatusNumber(std::string_view field) const {
  std::istringstream status(ReadProcFile(pid_, "status"));
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(field)) {
      return std::atoll(line.c_str() + field.size());
    }
  }
  return -1;
}

long PtyProcess::PeakResidentKilobytes() const { return static_cast<long>(StatusNumber("VmHWM:")); }

int PtyProcess::WaitForExit(int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!exited_ && Clock::now() < deadline) {
    ReadPending(1);
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
  }
  return exited_ ? exitStatus_ : -1;
}

}  // namespace compat::bench
