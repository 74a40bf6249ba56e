// Random keys thrown at whole runs in a real terminal: whatever arrives, the program stays on one
// of its own screens, echoes nothing raw, and a known sequence afterwards still reaches the report
// and ends with status 0. Seeded: COMPAT_MONKEY_SEED=N replays one run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "compat_runs.h"
#include "console/cp437.h"
#include "console/utf8.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

constexpr int KeysPerRun = 12500;
constexpr int KeysPerBatch = 250;
constexpr std::array<unsigned, 8> Seeds = {1, 2, 3, 4, 5, 6, 7, 8};

// Keys the program takes as they are; q and Q are left out, since they end the program at the
// report, and so are the bytes the terminal turns into signals (Ctrl-C, Ctrl-Z, Ctrl-\).
constexpr std::string_view PlainKeys = "0123456789abcdefghijklmnoprstuvwxyzABCDEFGHIJKLMNOPRSTUVWXYZBbBb  ,\".";
constexpr std::array<std::string_view, 30> SpecialKeys = {
    "\r",       "\x7f",      "\b",       "\t",      "\x1b",     "\x1b[A",      "\x1b[B",   "\x1b[C",
    "\x1b[D",   "\x1b[H",    "\x1b[F",   "\x1b[5~", "\x1b[6~",  "\x1b[2~",     "\x1b[3~",  "\x1bOP",
    "\x1b[24~", "\x1b[1;5A", "\x1b[Z",   "\x1b[",   "\x1b[1;",  "\x1bO",       "\x1b[99z", "\x1b[?25h",
    "\xc3",     "\xe2\x82",  "\xff\xfe", "\x80",    "\xc3\xa9", "\xe2\x82\xac"};
constexpr std::array<char, 12> ControlBytes = {'\x01', '\x02', '\x04', '\x05', '\x07', '\x0c',
                                               '\x0e', '\x0f', '\x11', '\x13', '\x16', '\x1f'};

// Texts one of which every screen of the program shows while this test runs (it never quits).
// (name entry may have scrolled its prompt away under repeated "Redo from start").
constexpr std::array<std::string_view, 9> ScreenMarks = {
    "Sexual Compatibility Test", "This program measures", "Interview for:", "then press the <ENTER> key.",
    "Redo from start",           "INTERVIEW FOR ",        "QUESTION #",     "That concludes your",
    "COMPATIBILITY RATING"};

std::string RandomKey(std::mt19937& random) {
  const unsigned kind = random() % 100;
  if (kind < 60) {
    return {PlainKeys.at(random() % PlainKeys.size())};
  }
  if (kind < 92) {
    return std::string(SpecialKeys.at(random() % SpecialKeys.size()));
  }
  if (kind < 99) {
    return {ControlBytes.at(random() % ControlBytes.size())};
  }
  // Now and then a paste of 1,000 characters, as into the name line.
  std::string paste;
  while (paste.size() < 1000) {
    const auto character = static_cast<char>(' ' + random() % 95);
    if (character != 'q' && character != 'Q') {
      paste += character;
    }
  }
  return paste;
}

bool ShowsOneOfItsScreens(const PaneCapture& pane) {
  return std::ranges::any_of(ScreenMarks, [&pane](std::string_view mark) { return pane.Contains(mark); });
}

// Every cell shows a glyph of code page 437: nothing typed reached the terminal as it was (an
// invalid byte would show as a replacement character, a character the code page lacks as itself).
bool OnlyCodePageGlyphs(const PaneCapture& pane) {
  static const std::set<std::string> glyphs = [] {
    std::set<std::string> all;
    for (int code = 0; code < 256; ++code) {
      all.insert(Utf8Of(GlyphOf(static_cast<std::uint8_t>(code))));
    }
    return all;
  }();
  for (const auto& row : pane.rows) {
    for (const PaneCell& cell : row) {
      if (!glyphs.contains(cell.character)) {
        return false;
      }
    }
  }
  return true;
}

std::string AllRows(const PaneCapture& pane) {
  std::string rows;
  for (int row = 1; row <= pane.RowCount(); ++row) {
    rows += pane.Text(row) + "\n";
  }
  return rows;
}

// The pane once it has stopped changing.
PaneCapture SettledCapture(const TmuxSession& session) {
  PaneCapture last = session.Capture();
  session.WaitUntil([&last](const PaneCapture& pane) {
    const bool same = pane.rows == last.rows;
    last = pane;
    return same;
  });
  return last;
}

// From any screen: clear a half-typed line, give a valid name, then Space and answers; repeated,
// this passes every screen on the way to the report and changes nothing there.
std::string KnownRound() { return std::string(260, '\x7f') + "xy z\r " + std::string(26, '1') + " "; }

void ThrowKeys(const TmuxSession& session, unsigned seed) {
  std::mt19937 random(seed);
  for (int sent = 0; sent < KeysPerRun;) {
    std::string batch;
    for (int key = 0; key < KeysPerBatch; ++key, ++sent) {
      batch += RandomKey(random);
    }
    session.SendBytes(batch);
    const PaneCapture pane = SettledCapture(session);
    ASSERT_FALSE(session.WaitForExit(0ms).has_value()) << "the program ended after " << sent << " keys";
    ASSERT_TRUE(ShowsOneOfItsScreens(pane)) << "after " << sent << " keys:\n" << AllRows(pane);
    ASSERT_TRUE(OnlyCodePageGlyphs(pane)) << "after " << sent << " keys:\n" << AllRows(pane);
  }
}

class Monkey : public ::testing::TestWithParam<unsigned> {};

TEST_P(Monkey, RandomKeysLeaveAWorkingProgram) {
  const char* replay = std::getenv("COMPAT_MONKEY_SEED");
  const unsigned seed = replay != nullptr ? static_cast<unsigned>(std::strtoul(replay, nullptr, 10)) : GetParam();
  const TmuxSession session(CompatCommand("TERM=xterm-256color LANG=C.UTF-8"));
  ASSERT_TRUE(session.WaitForText(TitleShows));
  ThrowKeys(session, seed);
  if (HasFatalFailure()) {
    return;
  }
  bool atReport = false;
  for (int round = 0; round < 20 && !atReport; ++round) {
    session.SendBytes(KnownRound());
    atReport = SettledCapture(session).Contains(ReportShows);
  }
  ASSERT_TRUE(atReport) << "seed " << seed;
  session.Type(std::string(QuitKey));
  ASSERT_TRUE(session.WaitUntil([](const PaneCapture& pane) { return !pane.Contains(ReportShows); }));
  session.Type("x");
  EXPECT_EQ(session.WaitForExit(), 0) << "seed " << seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::ValuesIn(Seeds),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace compat::e2e
