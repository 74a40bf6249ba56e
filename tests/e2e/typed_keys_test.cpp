// What typing does in a real terminal: bytes decoded by the locale's character set and shown in
// it, strings a paste may carry skipped whole, Ctrl and Alt with a letter as keys of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "compat_runs.h"
#include "tmux_session.h"

namespace compat::e2e {
namespace {

enum class Locale { Utf8, Latin1 };

// A Latin-1 locale of the tests' own, built once into the build tree: the machine need not have
// one. Tests running at once may each build it; the first to finish puts it in place.
std::string Latin1LocaleDirectory() {
  std::string directory = CompatDirectory() + "/test-locales";
  if (access((directory + "/en_US.ISO-8859-1/LC_CTYPE").c_str(), R_OK) == 0) {
    return directory;
  }
  std::string work = directory + ".XXXXXX";
  if (mkdtemp(work.data()) == nullptr) {
    return directory;
  }
  const std::string build = "localedef -i en_US -f ISO-8859-1 " + work + "/en_US.ISO-8859-1";
  if (std::system(build.c_str()) != 0 || rename(work.c_str(), directory.c_str()) != 0) {
    std::filesystem::remove_all(work);
  }
  return directory;
}

std::string CommandIn(Locale locale) {
  if (locale == Locale::Utf8) {
    return CompatCommand("TERM=xterm-256color LANG=C.UTF-8");
  }
  return CompatCommand("TERM=xterm-256color LOCPATH=" + Latin1LocaleDirectory() + " LANG=en_US.ISO-8859-1");
}

// The pane at the female partner's name prompt.
void ToNamePrompt(const TmuxSession& session) {
  ASSERT_TRUE(session.WaitForText(TitleShows));
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText(InstructionsShows));
  session.Type(" ");
  ASSERT_TRUE(session.WaitForText("of FEMALE"));
}

// Row 11 as the name typed there must show it, from column 5.
std::string NameRow(std::string_view name) {
  std::string row(4, ' ');
  row += name;
  row.resize(80, ' ');
  return row;
}

struct TypedName {
  const char* name;
  Locale locale;
  std::string bytes;  // typed at the prompt, Enter included
  std::string shown;  // the interview's header, as the terminal is sent it in the locale's character set
  friend std::ostream& operator<<(std::ostream& out, const TypedName& typed) { return out << typed.name; }
};

class NameTyped : public ::testing::TestWithParam<TypedName> {};

// The name comes back out in the character set it was typed in: tmux shows only UTF-8, so the
// bytes sent to the pane are what is checked.
TEST_P(NameTyped, EntersAndShowsTheNameInTheLocalesCharacterSet) {
  const TypedName& typed = GetParam();
  const std::string record = TemporaryPath(std::string("name-") + typed.name + ".out");
  const TmuxSession session(CommandIn(typed.locale));
  ToNamePrompt(session);
  session.RecordOutput(record);
  session.SendBytes(typed.bytes);
  ASSERT_TRUE(session.WaitForText("of MALE")) << "the name was refused";
  session.Type("john doe\r");
  ASSERT_TRUE(session.WaitForText("INTERVIEW FOR "));
  std::string output;
  for (int tries = 0; tries < 100 && output.find(typed.shown) == std::string::npos; ++tries) {
    std::this_thread::sleep_for(20ms);
    output = FileText(record);
  }
  std::remove(record.c_str());
  const std::size_t header = output.find("INTERVIEW FOR ");
  EXPECT_NE(output.find(typed.shown), std::string::npos)
      << (header == std::string::npos ? "no header" : output.substr(header, 30));
}

INSTANTIATE_TEST_SUITE_P(
    TypedKeys, NameTyped,
    ::testing::Values(TypedName{"Utf8", Locale::Utf8, "Jos\xc3\xa9 Doe\r", "INTERVIEW FOR JOS\xc3\xa9 DOE"},
                      TypedName{"Latin1", Locale::Latin1, "Jos\xe9 Doe\r", "INTERVIEW FOR JOS\xe9 DOE"},
                      TypedName{"Latin1TwoAccents", Locale::Latin1,
                                "Ren\xe9"
                                "e Dupr\xe9\r",
                                "INTERVIEW FOR REN\xe9"
                                "E DUPR\xe9"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PastedString {
  const char* name;
  Locale locale;
  std::string bytes;
  friend std::ostream& operator<<(std::ostream& out, const PastedString& pasted) { return out << pasted.name; }
};

class StringPasted : public ::testing::TestWithParam<PastedString> {};

TEST_P(StringPasted, LeavesNothingOfItselfInTheName) {
  const PastedString& pasted = GetParam();
  const TmuxSession session(CommandIn(pasted.locale));
  ToNamePrompt(session);
  session.SendBytes("Jane" + pasted.bytes + " Doe");
  ASSERT_TRUE(session.WaitForText("Doe"));
  EXPECT_EQ(session.Capture().Text(11), NameRow("Jane Doe"));
  session.SendBytes("\r");
  ASSERT_TRUE(session.WaitForText("of MALE"));
}

INSTANTIATE_TEST_SUITE_P(TypedKeys, StringPasted,
                         ::testing::Values(PastedString{"TitleToBel", Locale::Utf8, "\x1b]0;evil title\x07"},
                                           PastedString{"DeviceControlToSt", Locale::Utf8, "\x1bPq#0;2;0;0;0\x1b\\"},
                                           PastedString{"ApplicationToSt", Locale::Utf8, "\x1b_payload\x1b\\"},
                                           PastedString{"PrivacyToBel", Locale::Utf8, "\x1b^payload\x07"},
                                           PastedString{"EightBitTitleInUtf8", Locale::Utf8,
                                                        "\xc2\x9d"
                                                        "0;evil\xc2\x9c"},
                                           PastedString{"EightBitTitleInLatin1", Locale::Latin1,
                                                        "\x9d"
                                                        "0;evil\x9c"},
                                           PastedString{"EightBitSequenceInLatin1", Locale::Latin1,
                                                        "\x9b"
                                                        "31m"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ModifiedKey {
  const char* name;
  const char* key;  // by tmux name
  friend std::ostream& operator<<(std::ostream& out, const ModifiedKey& key) { return out << key.name; }
};

class KeyWithModifier : public ::testing::TestWithParam<ModifiedKey> {};

// Name entry takes no such key; the closing notice takes it as any key.
TEST_P(KeyWithModifier, EntersNothingInANameAndEndsTheClosingNotice) {
  const TmuxSession session(CommandIn(Locale::Utf8));
  ToNamePrompt(session);
  session.Type("jane");
  session.Press({GetParam().key});
  // As a person types: Alt with P begins what could be a longer string but for the pause after it.
  std::this_thread::sleep_for(100ms);
  session.Type(" doe");
  ASSERT_TRUE(session.WaitForText("jane doe"));
  EXPECT_EQ(session.Capture().Text(11), NameRow("jane doe"));
  session.Type("\rjohn doe\r");
  for (std::size_t step = 4; step < StepsToReport.size(); ++step) {
    ASSERT_TRUE(session.WaitForText(StepsToReport.at(step).shows));
    session.Type(std::string(StepsToReport.at(step).typed));
  }
  ASSERT_TRUE(session.WaitForText(ReportShows));
  session.Type(std::string(QuitKey));
  ASSERT_TRUE(session.WaitForText("Press any key"));
  session.Press({GetParam().key});
  EXPECT_EQ(session.WaitForExit(), 0) << "the notice did not take the key";
}

INSTANTIATE_TEST_SUITE_P(TypedKeys, KeyWithModifier,
                         ::testing::Values(ModifiedKey{"CtrlA", "C-a"}, ModifiedKey{"CtrlX", "C-x"},
                                           ModifiedKey{"AltX", "M-x"}, ModifiedKey{"AltShiftP", "M-P"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace compat::e2e
