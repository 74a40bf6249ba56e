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

inline constexpr std::string_view TitleShows = "Sexual Compatibility Test";
inline constexpr std::string_view InstructionsShows = "This program measures";
inline constexpr std::string_view ReportShows = "COMPATIBILITY RATING";
inline constexpr std::string_view QuitKey = "q";
inline constexpr int ClosingNoticeRows = 14;

// One step of a run: a text the screen shows, and what is typed there.
struct RunStep {
  std::string_view shows;
  std::string_view typed;
};

// From the title screen to the report; the 25 answers of a partner are typed in one go. Each
// text shown differs from the screen before it, so that waiting for it waits for that screen.
inline constexpr std::array<RunStep, 10> StepsToReport = {{
    {TitleShows, " "},
    {InstructionsShows, " "},
    {"of FEMALE", "jane doe\r"},
    {"of MALE", "john doe\r"},
    {"INTERVIEW FOR JANE DOE", " "},
    {"QUESTION # 1 ", "3333333333333333333333333"},
    {"That concludes your portion", " "},
    {"INTERVIEW FOR JOHN DOE", " "},
    {"QUESTION # 1 ", "3333333333333333333333333"},
    {"That concludes your portion", " "},
}};

// Whether the pane comes to show `text` within the usual wait.
inline bool Shows(const TmuxSession& session, std::string_view text) { return session.WaitForText(text); }

// Types the whole way from the title screen to the report; "" or the text that did not show.
inline std::string RunToReport(const TmuxSession& session) {
  for (const RunStep& step : StepsToReport) {
    if (!session.WaitForText(step.shows)) {
      return std::string(step.shows);
    }
    session.Type(std::string(step.typed));
  }
  return session.WaitForText(ReportShows) ? "" : std::string(ReportShows);
}

// The program's process in a pane that runs it directly (the pane's process, or its child
// when a shell stands between).
inline int CompatPid(const TmuxSession& session) {
  const int pane = session.PanePid();
  return ChildProcess(pane, "compat").value_or(pane);
}

}  // namespace compat::e2e
