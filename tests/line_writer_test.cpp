// A whole run written as lines, as a terminal with no cursor moves gets it: every screen's text
// once, in order, every question with its five answers, the typed names echoed as typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_text.h"
#include "driver.h"
#include "interview/question_catalogue.h"
#include "support/scripted_device.h"
#include "terminal/line_device.h"

namespace compat {
namespace {

// What the program writes as lines over `keys`, typed one at a time, in the locale's `charset`.
std::string LinesOfRun(const std::vector<std::string>& keys, const std::string& charset = "UTF-8") {
  testing::ScriptedConsole run;
  run.device.typesSlowly = true;
  LineWriter writer(charset);
  std::string out;
  std::size_t keysRead = 0;
  run.device.onEveryWait = [&](const Screen& screen, bool cursorShown) {
    if (keysRead > 0 && keys.at(keysRead - 1) == EnterKey) {
      writer.LineEnded();
    }
    out += writer.Frame(screen, cursorShown);
    ++keysRead;
  };
  for (const std::string& key : keys) {
    run.device.Type({key});
  }
  try {
    RunProgram(run.console);
  } catch (const testing::ScriptEnded&) {
  }
  return out + writer.Close();
}

std::vector<std::string> Keys(const std::string& text) {
  std::vector<std::string> keys;
  for (const char character : text) {
    keys.emplace_back(1, character);
  }
  return keys;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(LineWriter, AWholeRunIsEveryScreensTextOnceAsLines) {
  std::vector<std::string> keys = Keys("  jane dx");
  keys.emplace_back(BackspaceKey);
  for (const std::string& key : Keys("oe\rjohn doe\r " + std::string(25, '3') + "  " + std::string(25, '4') + " q")) {
    keys.push_back(key);
  }
  const std::string out = LinesOfRun(keys);

  EXPECT_EQ(out.find('\x1b'), std::string::npos) << "an escape sequence in line mode";
  EXPECT_NE(out.find("jane dx\b \boe\r\n"), std::string::npos) << "the name not echoed as typed";
  std::size_t at = 0;
  for (const Subject subject : {Subject::Female, Subject::Male}) {
    for (int question = 1; question <= QuestionCount; ++question) {
      for (const std::string_view option : *QuestionFor(question, subject).options) {
        const std::size_t found = out.find(std::string(option), at);
        ASSERT_NE(found, std::string::npos) << "question " << question << ": " << option;
        at = found;
      }
    }
  }
  EXPECT_NE(out.find("COMPATIBILITY RATING equals"), std::string::npos);
  EXPECT_EQ(Count(out, "Thank you for taking the Sexual Compatibility Test."), 1U);
  EXPECT_TRUE(out.ends_with("Press any key to return to the shell.\r\n"));
}

// In a locale of one byte a character the lines are that set's bytes: the text reads the same.
TEST(LineWriter, InASingleByteCharacterSetTheLinesReadTheSame) {
  const std::string out = LinesOfRun(Keys("  "), "ISO-8859-1");
  EXPECT_NE(out.find("Press <SPACE BAR> to begin.\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Press <Space Bar> to continue.\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("of FEMALE"), std::string::npos) << out;
}

}  // namespace
}  // namespace compat
