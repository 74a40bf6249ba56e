// What the end-to-end tests know of the program: where it is built, how to start it, and the
// screens a run passes through on its way to the report.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tmux_session.h"

namespace compat::e2e {

inline const std::string CompatBinary = COMPAT_BINARY;

inline std::string CompatDirectory() { return CompatBinary.substr(0, CompatBinary.rfind('/')); }

// A command line that starts the program with `environment` (e.g. "TERM=vt100 LANG=C").
inline std::string CompatCommand(const std::string& environment) {
  return "env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES " + environment + " " + CompatBinary;
}

// One screen of a run: a text it shows, and the key that leaves it.
struct RunStep {
  std::string_view shows;
  std::string_view key;  // a tmux key name
};

// From the first screen to the report, each left with Space.
inline constexpr std::array<RunStep, 6> StepsToReport = {{
    {"[placeholder] title screen", "Space"},
    {"[placeholder] instructions", "Space"},
    {"[placeholder] name entry", "Space"},
    {"[placeholder] name entry", "Space"},
    {"[placeholder] interview", "Space"},
    {"[placeholder] interview", "Space"},
}};
inline constexpr std::string_view ReportShows = "[placeholder] report";
inline constexpr std::string_view QuitKey = "q";
inline constexpr int ClosingNoticeRows = 14;

inline constexpr std::string_view FirstScreenShows = StepsToReport.front().shows;

// The program's process in a pane that runs it directly (the pane's process, or its child
// when a shell stands between).
inline int CompatPid(const TmuxSession& session) {
  const int pane = session.PanePid();
  return ChildProcess(pane, "compat").value_or(pane);
}

}  // namespace compat::e2e
