/*
 * Holds the wording of the questions in a table fixed at compile time and prints one question with
 * its options. A question's place in the table is its number, and an option's place is the value
 * the answer scores. QuestionFor finds the entry for a number and a subject, and ShowQuestion
 * prints it at the cursor. The evaluation and the report pick out questions by number, so the
 * order of rows and options carries meaning beyond the display.
 */
#include "interview/question_catalogue.h"

namespace compat {

namespace {

// Equal to the column where the question screen starts the question, so the options line up under
// it.
constexpr int OptionColumn = 3;

// Agreement runs from 1 down to 5. The report's remarks on questions 7, 18, 23 and 25 test for the
// low numbers, so turning this scale round would reverse them.
constexpr OptionList AgreementScale = {
    "<1> Strongly agree",    "<2> Agree somewhat",    "<3> Uncertain on how I feel",
    "<4> Disagree somewhat", "<5> Strongly disagree",
};

constexpr OptionList EnjoymentScale = {
    "<1> Can't live without it!", "<2> It's great",    "<3> O.K. on occasion",
    "<4> Take it or leave it",    "<5> Don't like it",
};

constexpr OptionList OpinionScale = {
    "<1> Love it, do it all the time", "<2> It's important", "<3> Occasionally satisfying",
    "<4> Take it or leave it",         "<5> Don't like it",
};

constexpr OptionList ImportanceOptions = {
    "<1> I can't think of anything else.",
    "<2> Very important",
    "<3> Sort of important",
    "<4> Of low importance",
    "<5> It is unimportant",
};

// Options 4 and 5, from either partner, set off the report's remark on communication.
constexpr OptionList ExpressionOptions = {
    "<1> Very expressive", "<2> Express most of the time", "<3> Express sometimes", "<4> Rarely express",
    "<5> Never express",
};

// These numbers count beyond the difference between partners: an answer of 3, 4 or 5 adds 1, 4 or
// 5 to the variance while it is below its limit, and 4 or 5 also sets off a remark.
constexpr OptionList ContentmentOptions = {
    "<1> It couldn't be better",
    "<2> Content most of the time",
    "<3> It's O.K.",
    "<4> A lot to be desired",
    "<5> It sucks!",
};

// Options 1 and 2, from either partner, set off the report's remark on loyalty.
constexpr OptionList OpportunityOptions = {
    "<1> Would definitely do it",   "<2> Might consider doing it",   "<3> Don't know what I'd do",
    "<4> Would probably not do it", "<5> Definitely wouldn't do it",
};

constexpr OptionList FrequencyOptions = {
    "<1> Five to seven times per week", "<2> Four times per week",        "<3> Three times per week",
    "<4> Two times per week",           "<5> One or less times per week",
};

constexpr OptionList DurationOptions = {
    "<1> Several hours", "<2> An hour", "<3> Forty-five minutes", "<4> Thirty minutes", "<5> Fifteen minutes",
};

constexpr OptionList ForeplayOptions = {
    "<1> Forever", "<2> An hour or more", "<3> Half an hour", "<4> Fifteen minutes", "<5> It's a waste of time",
};

// Her option k and his option k name complementary positions.
constexpr OptionList FemalePositionOptions = {
    "<1> Always on top",         "<2> Usually on the top",   "<3> Doesn't matter",
    "<4> Usually on the bottom", "<5> Always on the bottom",
};

// Worded in the reverse order of her list so that partners who suit each other score a difference
// of 0: her "always on top" and his "always on the bottom" are both 1. Reordering one list alone
// would count a match as variance.
constexpr OptionList MalePositionOptions = {
    "<1> Always on the bottom", "<2> Usually on the bottom", "<3> Doesn't matter",
    "<4> Usually on the top",   "<5> Always on the top",
};

constexpr OptionList TimeOfDayOptions = {
    "<1> Always in the evening",  "<2> Usually in the evening", "<3> Anytime",
    "<4> Usually in the morning", "<5> Always in the morning",
};

constexpr OptionList AfterplayOptions = {
    "<1> Extremely important", "<2> Important",       "<3> Occasionally satisfying",
    "<4> Rarely satisfying",   "<5> A waste of time",
};

// Her option k and his option k name complementary roles.
constexpr OptionList FemaleRoleOptions = {
    "<1> Very dominating", "<2> Dominating",      "<3> Neutral (Middle of the road)",
    "<4> Submissive",      "<5> Very submissive",
};

constexpr OptionList MaleRoleOptions = {
    "<1> Very submissive", "<2> Submissive",      "<3> Neutral (Middle of the road)",
    "<4> Dominating",      "<5> Very dominating",
};

// Indexed by Subject: Female, then Male.
using CatalogueEntry = std::array<QuestionText, 2>;

// Keeps the address of options, not a copy, so the list has to outlive the table; the lists at
// namespace scope do.
constexpr CatalogueEntry Same(std::string_view question, const OptionList& options) {
  return {QuestionText{question, &options}, QuestionText{question, &options}};
}

// The female text goes first because the entry is indexed by Subject.
constexpr CatalogueEntry PerSubject(QuestionText female, QuestionText male) { return {female, male}; }

constexpr std::string_view ReceivingOral = "How well do you enjoy receiving oral sex?";
constexpr std::string_view GivingOral = "How well do you enjoy giving oral sex?";
constexpr std::string_view PositionQuestion = "During love making the position I prefer is:";
constexpr std::string_view RoleQuestion = "During sex I prefer to be:";

// Row n - 1 is question n. Moving a row also means changing the question numbers in the report's
// remark rules and the evaluation's contentment question.
constexpr auto QuestionCatalogue = std::to_array<CatalogueEntry>({
    Same("To what degree would you say that sex is important in your life?", ImportanceOptions),
    Same("How well do you convey your sexual preferences and needs to your mate?", ExpressionOptions),
    Same("How content are you with your present sex life?", ContentmentOptions),
    Same("A romantic atmosphere is important when making love.", AgreementScale),
    Same("If the opportunity arises to have sex with a person that I'm attracted to, I", OpportunityOptions),
    Same("How often do you desire sex?", FrequencyOptions),
    Same("Extramarital sex is alright if both partners agree.", AgreementScale),
    Same("On the average, love making should last:", DurationOptions),
    Same("Foreplay should last:", ForeplayOptions),
    PerSubject({PositionQuestion, &FemalePositionOptions}, {PositionQuestion, &MalePositionOptions}),
    Same("I prefer sex to occur:", TimeOfDayOptions),
    Same("How important is afterplay?", AfterplayOptions),
    Same("To be satisfying, coitus must ultimately lead to simultaneous orgasm?", AgreementScale),
    // Her receiving is set against his giving, and the reverse in the next question.
    PerSubject({ReceivingOral, &EnjoymentScale}, {GivingOral, &EnjoymentScale}),
    PerSubject({GivingOral, &EnjoymentScale}, {ReceivingOral, &EnjoymentScale}),
    Same("My views on masturbating are:", OpinionScale),
    Same("At times I will be satisfied with non-coital sex:", AgreementScale),
    Same("Sex toys such as vibrators, etc. are fun to use.", AgreementScale),
    PerSubject({RoleQuestion, &FemaleRoleOptions}, {RoleQuestion, &MaleRoleOptions}),
    Same("My opinion of S/M (sadomasochism) is:", OpinionScale),
    Same("It is more fun when sex occurs in different places.", AgreementScale),
    Same("The male should always be the aggressor in sexual activity.", AgreementScale),
    Same("Erotic clothing (nylons, garter belts, etc.) enhance sexual stimulation.", AgreementScale),
    Same("Drugs (alcohol, marijuana, etc.) can enhance sexual stimulation.", AgreementScale),
    Same("Erotic art or pornography is sexually arousing.", AgreementScale),
});
// The table takes its size from its rows, so a row lost or added would otherwise compile and put
// the numbering out of step with the answer sheet.
static_assert(QuestionCatalogue.size() == QuestionCount);

}  // namespace

// Question 14 for the male subject reads row 13, second text: the one on giving. A number outside
// 1 to QuestionCount makes at() throw; number 0 becomes a huge index, not a negative one. The
// reference stays valid for the whole run.
const QuestionText& QuestionFor(int questionNumber, Subject subject) {
  return QuestionCatalogue.at(static_cast<std::size_t>(questionNumber - 1)).at(static_cast<std::size_t>(subject));
}

// Takes seven rows: started on row 8, it puts the question there, the options on rows 10 to 14 and
// leaves the cursor on row 15.
void ShowQuestion(TextConsole& console, int questionNumber, Subject subject) {
  const QuestionText& text = QuestionFor(questionNumber, subject);
  console.PrintLine(text.question);
  console.PrintLine();
  for (const std::string_view option : *text.options) {
    // Needed for each option, as ending a line puts the cursor back at the start of the next row.
    console.TabTo(OptionColumn);
    console.PrintLine(option);
  }
}

}  // namespace compat
