/*
 * Turns a double into text by rounding it once to decimal digits and an exponent, then laying
 * those out in fixed or exponent form. The choice of form rests on the rounded value, so 9999999.6
 * comes out as 1E+07, not as a number of seven digits.
 */
#include "console/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace compat {

namespace {

constexpr int SignificantDigits = 7;

struct Decimal {
  std::string digits;  // 1 to 7 significant digits, no trailing zeros
  int exponent = 0;    // value = d.ddd x 10^exponent
};

// Room for any double printed in either form, with its sign and exponent.
constexpr std::size_t FormattedSize = 32;
constexpr std::size_t ExponentSize = 16;

// Lets snprintf round: 1234.5 prints as "1.234500e+03", which gives digits "12345" and exponent 3.
// Needs a finite value, since the text is cut at its 'e'.
Decimal RoundToSignificant(double magnitude) {
  char buffer[FormattedSize];
  std::snprintf(buffer, sizeof buffer, "%.*e", SignificantDigits - 1, magnitude);
  const std::string text(buffer);
  const auto e = text.find('e');
  Decimal decimal;
  decimal.digits = text.substr(0, 1) + text.substr(2, e - 2);
  decimal.exponent = std::atoi(text.c_str() + e + 1);
  while (decimal.digits.size() > 1 && decimal.digits.back() == '0') {
    decimal.digits.pop_back();
  }
  return decimal;
}

// 0.05 (digits "5", exponent -2) gives ".05", with no 0 before the point; 1200 (digits "12",
// exponent 3) is padded to "1200".
std::string FixedForm(const Decimal& decimal) {
  const int count = static_cast<int>(decimal.digits.size());
  if (decimal.exponent < 0) {
    return "." + std::string(static_cast<std::size_t>(-decimal.exponent - 1), '0') + decimal.digits;
  }
  const int whole = decimal.exponent + 1;
  if (count <= whole) {
    return decimal.digits + std::string(static_cast<std::size_t>(whole - count), '0');
  }
  return decimal.digits.substr(0, static_cast<std::size_t>(whole)) + "." +
         decimal.digits.substr(static_cast<std::size_t>(whole));
}

std::string ExponentForm(const Decimal& decimal) {
  std::string mantissa = decimal.digits.substr(0, 1);
  if (decimal.digits.size() > 1) {
    mantissa += "." + decimal.digits.substr(1);
  }
  char exponent[ExponentSize];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", decimal.exponent < 0 ? '-' : '+', std::abs(decimal.exponent));
  return mantissa + exponent;
}

}  // namespace

std::string FormatNumber(double value) {
  // Negative zero takes the blank sign place too.
  const std::string sign = std::signbit(value) && value != 0 ? "-" : " ";
  if (value == 0 || !std::isfinite(value)) {
    return sign + "0 ";
  }
  const Decimal decimal = RoundToSignificant(std::fabs(value));
  const int digitsBeforePoint = decimal.exponent + 1;
  const int decimalPlaces = static_cast<int>(decimal.digits.size()) - 1 - decimal.exponent;
  // 1234567 stays fixed, while 0.01234567 would need 8 places and comes out as 1.234567E-02.
  const bool fixed = digitsBeforePoint <= SignificantDigits && decimalPlaces <= SignificantDigits;
  return sign + (fixed ? FixedForm(decimal) : ExponentForm(decimal)) + " ";
}

}  // namespace compat
