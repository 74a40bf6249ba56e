#include "attached_client.h"

#include <string>
#include <thread>

namespace compat::e2e {

namespace {

// The client's pane takes the program's pane whole: no status line below it. It draws in UTF-8
// whatever locale the tests were started in.
std::string AttachCommand(const TmuxSession& program) {
  return "env -u TMUX LANG=C.UTF-8 TERM=tmux-256color tmux -u -S " + program.Socket() +
         " -f /dev/null set-option -g status off \\; attach-session";
}

// How long nothing may change before a frame that is not the one wanted counts as complete.
constexpr auto SettleTime = 150ms;
constexpr auto PollInterval = 5ms;

}  // namespace

AttachedClient::AttachedClient(const TmuxSession& program, int width, int height)
    : program_(program), client_(AttachCommand(program), width, height) {}

PaneCapture AttachedClient::Capture() const { return client_.CaptureWrittenBlanks(); }

bool SameCharacters(const PaneCapture& one, const PaneCapture& other) {
  if (one.RowCount() != other.RowCount()) {
    return false;
  }
  for (int row = 1; row <= one.RowCount(); ++row) {
    if (one.Text(row) != other.Text(row)) {
      return false;
    }
  }
  return true;
}

std::optional<PaneCapture> AttachedClient::WaitForFrame(const std::function<bool(const PaneCapture&)>& shows,
                                                        const PaneCapture& before, bool frameStays,
                                                        std::chrono::milliseconds timeout) const {
  const auto start = std::chrono::steady_clock::now();
  PaneCapture last;
  auto lastChange = start;
  while (std::chrono::steady_clock::now() - start < timeout) {
    PaneCapture seen = Capture();
    if (shows(seen)) {
      return seen;
    }
    const auto now = std::chrono::steady_clock::now();
    if (seen.rows != last.rows) {
      last = std::move(seen);
      lastChange = now;
    } else if (now - lastChange >= SettleTime) {
      const PaneCapture program = program_.Capture();
      if ((frameStays || program.rows != before.rows) && SameCharacters(program, last)) {
        return last;
      }
    }
    std::this_thread::sleep_for(PollInterval);
  }
  return std::nullopt;
}

}  // namespace compat::e2e
