/*
 * Drives a private tmux server by running one tmux client process per command and reading what it
 * prints. Run spawns the client, collects its output and waits for it to end; Tmux puts the
 * session's socket in front of the arguments, so that all commands reach the same server. The
 * client's exit status is dropped, so a command tmux refuses raises no exception, while a failed
 * pipe or spawn does. Waiting is polling: tmux is asked again until the condition holds or the
 * deadline has passed.
 */
#include "tmux_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace compat::e2e {

namespace {

// Runs a program with `arguments` and returns what it wrote to standard output.
std::string Run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  std::array<int, 2> pipeEnds{};
  if (pipe(pipeEnds.data()) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The copy onto standard output must come before the closes, which leave the child no other hold
  // on the pipe.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end must go before the loop below, or read would never see end-of-file.
  close(pipeEnds[1]);
  if (failed != 0) {
    close(pipeEnds[0]);
    throw std::runtime_error("cannot run " + arguments.front());
  }
  std::string output;
  std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t count = read(pipeEnds[0], buffer.data(), buffer.size());
    if (count <= 0) {
      break;
    }
    output.append(buffer.data(), static_cast<std::size_t>(count));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return output;
}

// A socket of the session's own, named by path: tmux leaves its socket behind when its server
// ends, and the path is all the session needs to remove it.
std::string UniqueSocketPath() {
  static std::atomic<int> counter = 0;
  return TemporaryPath("tmux-" + std::to_string(counter++));
}

}  // namespace

TmuxSession::TmuxSession(const std::string& command, int width, int height, const std::string& directory)
    : socket_(UniqueSocketPath()), width_(width) {
  // A test run may itself be inside tmux; without TMUX in the environment the clients started here
  // do not take themselves for nested.
  unsetenv("TMUX");
  std::vector<std::string> arguments = {"new-session", "-d", "-x", std::to_string(width), "-y", std::to_string(height)};
  if (!directory.empty()) {
    arguments.insert(arguments.end(), {"-c", directory});
  }
  arguments.push_back(command);
  static_cast<void>(Tmux(arguments));
  // Keeps the pane once its command has ended, so that WaitForExit can still ask for the status.
  static_cast<void>(Tmux({"set-option", "-g", "remain-on-exit", "on"}));
  static_cast<void>(Tmux({"set-option", "-w", "remain-on-exit", "on"}));
}

TmuxSession::~TmuxSession() {
  // Run can throw, and an exception leaving a destructor would end the test program.
  try {
    static_cast<void>(Tmux({"kill-server"}));
  } catch (const std::exception&) {
    // The server ends with its last pane anyway.
  }
  // Only after kill-server, which reaches the server through this path.
  unlink(socket_.c_str());
}

std::string TmuxSession::Tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {"tmux", "-S", socket_, "-f", "/dev/null"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return Run(command);
}

std::string TmuxSession::Display(const std::string& format) const {
  std::string value = Tmux({"display-message", "-p", format});
  // The reply ends in a newline, which would spoil comparisons such as the one in AlternateScreen.
  while (!value.empty() && value.back() == '\n') {
    value.pop_back();
  }
  return value;
}

// With -l the text is not looked up as key names: "Enter" types five letters.
void TmuxSession::Type(const std::string& text) const { static_cast<void>(Tmux({"send-keys", "-l", text})); }

void TmuxSession::SendBytes(const std::string& bytes) const {
  // tmux refuses a command line much longer than this many hex bytes.
  constexpr std::size_t BytesPerCommand = 500;
  // 1200 bytes go out as 500, 500 and 200; an empty string sends nothing.
  for (std::size_t start = 0; start < bytes.size(); start += BytesPerCommand) {
    std::vector<std::string> arguments = {"send-keys", "-H"};
    for (const char byte : std::string_view(bytes).substr(start, BytesPerCommand)) {
      char hex[3];
      // Without the cast, a signed char holding e9 would widen to ffffffe9 and be cut to "ff".
      std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
      arguments.emplace_back(hex);
    }
    static_cast<void>(Tmux(arguments));
  }
}

void TmuxSession::Press(std::initializer_list<std::string> keys) const {
  std::vector<std::string> arguments = {"send-keys"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  static_cast<void>(Tmux(arguments));
}

void TmuxSession::Resize(int width, int height) {
  // Later captures are parsed at this width, so it must follow the pane's.
  width_ = width;
  static_cast<void>(Tmux({"resize-window", "-x", std::to_string(width), "-y", std::to_string(height)}));
}

void TmuxSession::Paste(const std::string& text) const {
  static_cast<void>(Tmux({"set-buffer", "-b", "pasted", "--", text}));
  // -p adds the paste marks if the program asked for them, -r keeps newlines as they are, and -d
  // deletes the buffer afterwards.
  static_cast<void>(Tmux({"paste-buffer", "-p", "-d", "-r", "-b", "pasted"}));
}

void TmuxSession::RecordOutput(const std::string& path) const {
  static_cast<void>(Tmux({"pipe-pane", "-O", "cat >> '" + path + "'"}));
}

PaneCapture TmuxSession::Capture(bool withHistory) const {
  std::vector<std::string> arguments = {"capture-pane", "-p", "-e"};
  if (withHistory) {
    arguments.insert(arguments.end(), {"-S", "-"});
  }
  return ParseCapture(Tmux(arguments), width_);
}

PaneCapture TmuxSession::CaptureWrittenBlanks() const {
  return ParseCapture(Tmux({"capture-pane", "-p", "-e", "-N"}), width_);
}

PaneCursor TmuxSession::Cursor() const {
  std::istringstream values(Display("#{cursor_flag} #{cursor_x} #{cursor_y}"));
  PaneCursor cursor;
  int flag = 0;
  values >> flag >> cursor.column >> cursor.row;
  cursor.visible = flag == 1;
  // tmux counts from 0 and PaneCursor from 1, so the top left corner, "0 0", becomes column 1, row
  // 1.
  ++cursor.column;
  ++cursor.row;
  return cursor;
}

bool TmuxSession::AlternateScreen() const { return Display("#{alternate_on}") == "1"; }

int TmuxSession::PanePid() const { return std::atoi(Display("#{pane_pid}").c_str()); }

bool TmuxSession::WaitUntil(const std::function<bool(const PaneCapture&)>& shows,
                            std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Looks before checking the clock, so even a zero timeout gets one look.
    if (shows(Capture())) {
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(10ms);
  }
}

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds timeout) const {
  return WaitUntil([text](const PaneCapture& capture) { return capture.Contains(text); }, timeout);
}

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::istringstream values(Display("#{pane_dead} #{pane_dead_status}"));
    int dead = 0;
    int status = 0;
    values >> dead >> status;
    // "1 3" gives 3; until the pane is dead, whatever was read into status is ignored.
    if (dead == 1) {
      return status;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(10ms);
  }
}

}  // namespace compat::e2e
