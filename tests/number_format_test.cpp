/*
 * Checks the text FormatNumber makes of a double against a table of values: one place for the
 * sign, at most seven significant digits and one trailing blank.
 */
#include "console/number_format.h"

#include <gtest/gtest.h>

namespace compat {
namespace {

struct NumberCase {
  double value;
  const char* shown;
};

class NumberFormat : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormat, ShowsSignPlaceDigitsAndOneBlank) {
  EXPECT_EQ(FormatNumber(GetParam().value), GetParam().shown) << GetParam().value;
}

// Seven digits are the limit: 1234567.5 rounds to 1234568, while 12345678 needs eight and becomes
// 1.234568E+07. Small values stay plain while seven decimals hold them, so 1E-08 gets an exponent.
INSTANTIATE_TEST_SUITE_P(Cases, NumberFormat,
                         ::testing::Values(NumberCase{0, " 0 "}, NumberCase{7, " 7 "}, NumberCase{12, " 12 "},
                                           NumberCase{100, " 100 "}, NumberCase{-3, "-3 "}, NumberCase{0.5, " .5 "},
                                           NumberCase{-0.25, "-.25 "}, NumberCase{1.5, " 1.5 "},
                                           NumberCase{9999999, " 9999999 "}, NumberCase{1e7, " 1E+07 "},
                                           NumberCase{12345678, " 1.234568E+07 "}, NumberCase{1234567.5, " 1234568 "},
                                           NumberCase{0.0000001, " .0000001 "}, NumberCase{0.00000001, " 1E-08 "},
                                           NumberCase{1.0 / 3, " .3333333 "}));

}  // namespace
}  // namespace compat
