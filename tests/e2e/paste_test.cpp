// A paste in a real terminal, which marks it as one: text for the line being typed, never answers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <thread>

#include "compat_runs.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

std::string Recorded(const std::string& recording) {
  std::ifstream in(recording, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The beeps the program has written to the terminal so far.
long BeepsIn(const std::string& recording) {
  const std::string bytes = Recorded(recording);
  return std::count(bytes.begin(), bytes.end(), '\a');
}

// Types the way from the title screen to the first name prompt; false when a screen on the way
// does not show.
bool ReachesNameEntry(const TmuxSession& session) {
  for (const RunStep& step : std::span(StepsToReport).first(2)) {
    if (!Shows(session, step.shows)) {
      return false;
    }
    session.Type(std::string(step.typed));
  }
  return Shows(session, StepsToReport[2].shows);
}

TEST(Paste, TypesItsFirstLineAtNameEntryAndNothingElsewhereWithOneBeep) {
  const std::string recording = "/tmp/compat-paste-" + std::to_string(getpid());
  std::remove(recording.c_str());
  const TmuxSession session(CompatCommand("TERM=tmux-256color LANG=C.UTF-8"));
  session.RecordOutput(recording);
  ASSERT_TRUE(ReachesNameEntry(session));

  session.Paste("Jane Doe\nJohn Doe\n 1 2 3 4 5 1 2 3\n");
  ASSERT_TRUE(Shows(session, "of MALE")) << "the first line did not end the name";
  std::this_thread::sleep_for(300ms);
  const PaneCapture prompt = session.Capture();
  EXPECT_FALSE(prompt.Contains("John")) << "the rest of the paste was typed";
  EXPECT_EQ(BeepsIn(recording), 1);

  session.Type("john doe\r");
  ASSERT_TRUE(Shows(session, "INTERVIEW FOR JANE DOE"));
  session.Type(" ");
  ASSERT_TRUE(Shows(session, "QUESTION # 1 "));
  session.Paste("12345");
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(session.Capture().Contains("QUESTION # 1 ")) << "a pasted answer was taken";
  EXPECT_EQ(BeepsIn(recording), 2);
  session.Type("1");
  EXPECT_TRUE(Shows(session, "QUESTION # 2 ")) << "a key after the paste was not taken";

  // Ended by Ctrl-C, the program leaves pastes unmarked again.
  session.Press({"C-c"});
  ASSERT_TRUE(session.WaitForExit().has_value());
  const std::string bytes = Recorded(recording);
  const std::size_t off = bytes.rfind("\x1b[?2004l");
  ASSERT_NE(off, std::string::npos) << "marked pastes left on";
  EXPECT_EQ(bytes.find("\x1b[?2004h", off), std::string::npos) << "marked pastes on again";
  std::remove(recording.c_str());
}

// A paste whose end mark never comes is given up after a second with no byte, waited out with no
// processor time; the keys typed after it are taken again.
TEST(Paste, NeverEndedGivesTheKeyboardBackAfterAPause) {
  const TmuxSession session(CompatCommand("TERM=tmux-256color LANG=C.UTF-8"));
  ASSERT_TRUE(ReachesNameEntry(session));
  session.SendBytes("\x1b[200~Jane Doe\r");
  const long long before = ProcessorNanoseconds(session.PanePid());
  std::this_thread::sleep_for(1500ms);
  EXPECT_LT(ProcessorNanoseconds(session.PanePid()) - before, 100'000'000) << "the wait took processor time";
  session.Type("jane doe\r");
  EXPECT_TRUE(Shows(session, "of MALE")) << "the keys after the paste were swallowed";
}

class LongPaste : public ::testing::TestWithParam<const char*> {};

// Far more than a name holds, in one go: one beep for all that is refused, as screen or as lines.
TEST_P(LongPaste, AtNameEntryBeepsOnce) {
  const std::string recording = "/tmp/compat-long-paste-" + std::to_string(getpid());
  std::remove(recording.c_str());
  const TmuxSession session(CompatCommand("TERM=tmux-256color LANG=C.UTF-8") + GetParam());
  session.RecordOutput(recording);
  ASSERT_TRUE(ReachesNameEntry(session));
  session.Paste(std::string(4000, 'a'));
  std::this_thread::sleep_for(1s);
  // tmux may hand a paste this long over in two writes, and as lines nothing marks it as one
  // paste: each write is a burst of its own.
  const long beeps = BeepsIn(recording);
  EXPECT_GE(beeps, 1);
  EXPECT_LE(beeps, GetParam() == std::string_view(" --plain") ? 2 : 1);
  session.Press({"C-c"});
  ASSERT_TRUE(session.WaitForExit().has_value());
  std::remove(recording.c_str());
}

INSTANTIATE_TEST_SUITE_P(Paste, LongPaste, ::testing::Values("", " --plain"),
                         [](const auto& info) { return std::string(info.index == 0 ? "Screen" : "Plain"); });

}  // namespace
}  // namespace compat::e2e
