// A shell in a tmux pane that starts the program the way a user would, and what the tests read
// from it afterwards: how the program ended (an exit status or a signal, told apart by a small
// wrapper) and whether the terminal's modes are usable again.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "compat_runs.h"
#include "tmux_session.h"

namespace compat::e2e {

// The wrapper that prints "ended with status N" or "ended by signal N" for its command.
inline const std::string ReportEndBinary = COMPAT_REPORT_END_BINARY;

inline std::string EndedWithStatus(int status) { return "ended with status " + std::to_string(status); }
inline std::string EndedBySignal(int number) { return "ended by signal " + std::to_string(number); }

class ShellPane {
 public:
  explicit ShellPane(int width = 80, int height = 25)
      : session_("env -u LC_ALL PS1='$ ' TERM=tmux-256color bash --norc --noprofile", width, height,
                 CompatDirectory()) {
    EXPECT_TRUE(session_.WaitUntil([](const PaneCapture& pane) { return pane.FindRow("$") != 0; }))
        << "no shell prompt";
  }
  // Runs `commandLine` in the shell, then shows its exit status and the tty modes.
  void Run(const std::string& commandLine) const {
    session_.Type("ulimit -c 0; " + commandLine + "; echo \"rc=$?\"; stty -a");
    session_.Press({"Enter"});
  }
  // Starts `command` with `environment` under the wrapper that reports how it ended.
  void RunReportingTheEnd(const std::string& environment = "TERM=xterm-256color LANG=C.UTF-8",
                          const std::string& command = "./compat") const {
    Run(environment + " " + ReportEndBinary + " " + command);
  }
  [[nodiscard]] const TmuxSession& Session() const { return session_; }
  // The process of `name` under the wrapper, once it runs.
  [[nodiscard]] std::optional<int> ReportedPid(std::string_view name = "compat") const {
    const auto wrapper = ChildProcess(session_.PanePid(), "report_end");
    return wrapper ? ChildProcess(*wrapper, name) : std::nullopt;
  }

  // The row (from 1) of the exit status line in the whole history, once it shows; 0 on timeout.
  [[nodiscard]] int WaitForStatusLine(const std::string& status) const { return WaitForLine("rc=" + status); }
  // The row (from 1) of the wrapper's line, such as EndedBySignal(SIGINT), once it shows.
  [[nodiscard]] int WaitForEnding(const std::string& ending) const { return WaitForLine(ending); }

 private:
  // A line ends its row: after a hang-up the program writes nothing, and the shell goes on
  // wherever the last frame left the cursor.
  [[nodiscard]] static int RowEndingIn(const PaneCapture& pane, const std::string& line) {
    for (int row = 1; row <= pane.RowCount(); ++row) {
      std::string text = pane.Text(row);
      text.erase(text.find_last_not_of(' ') + 1);
      if (text.ends_with(line)) {
        return row;
      }
    }
    return 0;
  }

  [[nodiscard]] int WaitForLine(const std::string& line) const {
    if (!session_.WaitUntil([&line](const PaneCapture& pane) { return RowEndingIn(pane, line) != 0; })) {
      return 0;
    }
    // stty -a comes last: wait for its last part too.
    EXPECT_TRUE(session_.WaitUntil([](const PaneCapture& pane) { return pane.Contains("min ="); }));
    return RowEndingIn(session_.Capture(true), line);
  }

  TmuxSession session_;
};

// Whether `word` stands in `text` between spaces, semicolons or its ends, as stty prints modes.
inline bool HasWord(const std::string& text, const std::string& word) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find_first_of(" ;", start), text.size());
    if (text.compare(start, end - start, word) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// Echo and line mode on, as the shell needs them, in what stty printed below `statusRow`.
inline void ExpectUsableModes(const PaneCapture& history, int statusRow) {
  std::string modes;
  for (int row = statusRow + 1; row <= history.RowCount(); ++row) {
    modes += history.Text(row) + " ";
  }
  EXPECT_TRUE(HasWord(modes, "echo")) << modes;
  EXPECT_TRUE(HasWord(modes, "icanon")) << modes;
  EXPECT_FALSE(HasWord(modes, "-echo")) << modes;
  EXPECT_FALSE(HasWord(modes, "-icanon")) << modes;
}

}  // namespace compat::e2e
