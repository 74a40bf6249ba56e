/*
 * Turns the finished evaluation into the report screen and returns what the user wants next.
 * ShowReport picks the band for state.rating once and hands it to the figures and the verdict, so
 * the word and the paragraph agree. Remarks come from a table of rules tested against the answers
 * themselves. EvaluateCompatibility has to run first, since the variance and the rating are only
 * read here.
 */
#include "interview/report_screen.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "console/key_text.h"
#include "interview/centered_line.h"
#include "interview/compatibility_evaluation.h"
#include "interview/looks.h"

namespace compat {

namespace {

enum class RatingBand { Excellent, Good, Fair, Poor, Terrible };

constexpr auto ExcellentLines = std::to_array<std::string_view>({
    "The two of you belong together, if you are as compatible in other areas",
    "of life as you are sexually, you have found the ideal relationship.",
});
constexpr auto GoodLines = std::to_array<std::string_view>({
    "You have a good sexual relationship. You vary slightly in attitudes and",
    "needs, but with adequate communication and understanding you should have few",
    "problems.",
});
constexpr auto FairLines = std::to_array<std::string_view>({
    "There are numerous differences in your attitudes and needs. Some sex",
    "related problems may already be present. You both should make a greater",
    "effort to understand each other.",
});
constexpr auto PoorLines = std::to_array<std::string_view>({
    "You vary greatly in your sexual attitudes and needs. Problems related to sex",
    "are surely present. It will take a lot of work to continue this relationship.",
});
constexpr auto TerribleLines = std::to_array<std::string_view>({
    "You are living in two entirely different sexual worlds. If your relationship",
    "survives it will not be because of sexual compatibility.",
});

// The paragraph is a span because the bands have two or three lines; it points at the arrays
// above.
struct BandEntry {
  RatingBand band;
  // Inclusive: a variance of 30 gives a rating of 70 and FAIR, while 31 gives 69 and POOR. Rows
  // must run from high to low, or an earlier low bound would catch the higher ratings.
  int lowestRating;
  std::string_view word;
  std::span<const std::string_view> paragraph;
};

// Tested in order; the first whose lowest rating is reached decides.
constexpr auto Bands = std::to_array<BandEntry>({
    {RatingBand::Excellent, 90, "EXCELLENT", ExcellentLines},
    {RatingBand::Good, 80, "GOOD", GoodLines},
    {RatingBand::Fair, 70, "FAIR", FairLines},
    {RatingBand::Poor, 60, "POOR", PoorLines},
    {RatingBand::Terrible, 0, "TERRIBLE", TerribleLines},
});

enum class Comparison { GreaterThan, LessThan, EqualTo, AtMost };
// Whether one partner's answer is enough or both must pass the same test.
enum class Joining { Either, Both };

struct RemarkRule {
  int question;
  Comparison comparison;
  // An answer value from 1 to 5, the number of the option chosen.
  int bound;
  Joining joining;
  std::string_view text;
};

// Shown in this order, which is not that of the question numbers.
constexpr auto RemarkRules = std::to_array<RemarkRule>({
    {2, Comparison::GreaterThan, 3, Joining::Either, "You have definite communication problems."},
    {3, Comparison::GreaterThan, 3, Joining::Either, "Waste no time in talking to each other."},
    {5, Comparison::LessThan, 3, Joining::Either, "You may develop or have problems with loyalty."},
    {7, Comparison::EqualTo, 1, Joining::Both, "Have you ever considered swinging?"},
    {18, Comparison::EqualTo, 1, Joining::Both, "Keep electrical devices away from water!"},
    {25, Comparison::AtMost, 2, Joining::Both, "Is there a VCR in your bedroom?"},
    {23, Comparison::EqualTo, 1, Joining::Both, "Halloween is probably very interesting!"},
});

constexpr std::string_view Prompt = "Enter <Q> to quit or <A> to run the program again.";

const BandEntry& BandFor(int rating) {
  for (const BandEntry& entry : Bands) {
    if (rating >= entry.lowestRating) {
      return entry;
    }
  }
  // Reached only by a rating below 0. Two full sheets cannot give one: 25 differences of at most 4
  // sum to 100 at most, and the adjustments stop once the variance reaches 91.
  return Bands.back();
}

bool Passes(Comparison comparison, int value, int bound) {
  switch (comparison) {
    case Comparison::GreaterThan:
      return value > bound;
    case Comparison::LessThan:
      return value < bound;
    case Comparison::EqualTo:
      return value == bound;
    case Comparison::AtMost:
      return value <= bound;
  }
  // Reached only by a value outside the enumeration, as each named comparison returns above.
  return false;
}

// For question 2, her 4 and his 2 are enough, since Either needs one value above 3. For question
// 25, 2 and 2 pass but 2 and 3 do not. An unanswered question reads as 0 and would pass LessThan
// and AtMost, so both sheets must be full.
bool Holds(const RemarkRule& rule, const RunState& state) {
  const bool female = Passes(rule.comparison, AnswerValue(state, Subject::Female, rule.question), rule.bound);
  const bool male = Passes(rule.comparison, AnswerValue(state, Subject::Male, rule.question), rule.bound);
  return rule.joining == Joining::Either ? female || male : female && male;
}

// The names and the "and" between them share the highlight; the Interview look is then restored
// for what follows.
void PrintHeading(TextConsole& console, const RunState& state) {
  console.PrintLine("COMPATIBILITY EVALUATION");
  console.PrintLine();
  console.PrintText("SUBJECTS: ");
  UseLook(console, Role::Highlight);
  console.PrintText(state.femaleName);
  console.PrintText(" and ");
  console.PrintLine(state.maleName);
  console.PrintLine();
  UseLook(console, Role::Interview);
}

// Only the band's word gets the Verdict look, so the look is switched back straight after it.
void PrintFigures(TextConsole& console, const RunState& state, const BandEntry& band) {
  console.PrintText("VARIANCE IN ANSWERS  = ");
  console.PrintNumber(state.variance);
  console.PrintLine();
  console.PrintText("COMPATIBILITY RATING = ");
  console.PrintNumber(state.rating);
  console.PrintText("%  ->");
  UseLook(console, Role::Verdict);
  console.PrintLine(band.word);
  UseLook(console, Role::Interview);
  console.PrintLine();
}

void PrintVerdict(TextConsole& console, const RunState& state, const BandEntry& band) {
  for (const std::string_view line : band.paragraph) {
    console.PrintLine(line);
  }
  console.PrintLine();
  // The lowest band gets the warning in place of the remarks, whatever the single answers were.
  if (band.band == RatingBand::Terrible) {
    UseLook(console, Role::Warning);
    console.PrintLine("QUIT NOW!!!");
    UseLook(console, Role::Interview);
    return;
  }
  for (const RemarkRule& rule : RemarkRules) {
    if (Holds(rule, state)) {
      console.PrintLine(rule.text);
      console.PrintLine();
    }
  }
}

// Keys other than A and Q are read and dropped, with the report left on the screen.
ReportChoice WaitForChoice(TextConsole& console) {
  for (;;) {
    const std::string key = console.WaitKey();
    if (IsLetterKey(key, 'A')) {
      return ReportChoice::RunAgain;
    }
    if (IsLetterKey(key, 'Q')) {
      return ReportChoice::Quit;
    }
  }
}

}  // namespace

// Clears in the look already in force, which is yellow on blue after an interview.
ReportChoice ShowReport(TextConsole& console, const RunState& state) {
  const BandEntry& band = BandFor(state.rating);
  console.ClearScreen();
  PrintHeading(console, state);
  PrintFigures(console, state, band);
  PrintVerdict(console, state, band);
  PrintCentered(console, PromptRow, Prompt);
  return WaitForChoice(console);
}

}  // namespace compat
