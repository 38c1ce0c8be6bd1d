// An independent reference for real-number text, built from the value's full
// decimal expansion in plain string arithmetic: the 23-digit rounding with
// ties to even, the second rounding at the first dropped digit, and the
// layouts. Deliberately slow and simple; it shares no code with the writer.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace tolvane_test {

// A non-negative decimal 0.d1d2... x 10^exponent; d1 is not '0' unless all
// digits are (zero).
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The exact expansion of a finite magnitude. Its last non-zero digit stands
// at most at 10^e, e the weight of the lowest mantissa bit, so floor(log10 m)
// - e + 1 significant digits hold it all; two more, checked to be zeros,
// prove that nothing was rounded away.
inline Decimal exact_decimal(double magnitude) {
  Decimal d;
  if (magnitude == 0) {
    d.digits = std::string(40, '0');
    return d;
  }
  int binary_exponent = 0;
  std::frexp(magnitude, &binary_exponent);  // magnitude = f x 2^binary_exponent, f in [0.5, 1)
  const int lowest = std::max(binary_exponent - 53, -1074);
  const int leading = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  int precision = (lowest >= 0 ? leading : leading - lowest) + 2;
  if (precision < 40) precision = 40;
  std::string text(static_cast<std::size_t>(precision) + 16, '\0');
  const int length = std::snprintf(text.data(), text.size(), "%.*e", precision, magnitude);
  text.resize(static_cast<std::size_t>(length));
  const std::size_t e = text.find('e');
  d.digits = text.substr(0, 1) + text.substr(2, e - 2);
  d.exponent = std::atoi(text.c_str() + e + 1) + 1;
  if (d.digits.compare(d.digits.size() - 2, 2, "00") != 0) {
    throw std::logic_error("expansion of " + text + " is not exact");
  }
  return d;
}

// Adds one unit of the last digit; "" becomes "1". Returns true when the
// string grew by a leading 1.
inline bool increment_digits(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// First stage: 23 significant digits, ties to even, from the exact expansion.
inline Decimal round_to_23(const Decimal& exact) {
  Decimal d{exact.digits.substr(0, 23), exact.exponent};
  if (exact.digits.find_first_not_of('0') == std::string::npos) {
    d.exponent = 0;
    return d;
  }
  const char first_dropped = exact.digits[23];
  bool up;
  if (first_dropped != '5') {
    up = first_dropped > '5';
  } else if (exact.digits.find_first_not_of('0', 24) != std::string::npos) {
    up = true;
  } else {
    up = (d.digits[22] - '0') % 2 == 1;  // exactly half-way: to even
  }
  if (up && increment_digits(d.digits)) {
    d.digits.pop_back();
    ++d.exponent;
  }
  return d;
}

inline std::string right_aligned(const std::string& text, int width) {
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// Fixed-point text in `width` columns with `decimals` decimals from the
// 23-digit string: keep every digit down to 10^-decimals, add one when the
// digit at 10^-(decimals+1) is 5 or more, then write it out.
inline std::string fixed_text(const Decimal& d23, bool negative, int width, int decimals) {
  const int shown_count = d23.exponent + decimals;  // digits with weight >= 10^-decimals
  // The value x 10^decimals, truncated.
  std::string scaled =
      d23.digits.substr(0, static_cast<std::size_t>(std::clamp(shown_count, 0, 23)));
  if (shown_count > 23) scaled.append(static_cast<std::size_t>(shown_count - 23), '0');
  const char first_dropped = shown_count >= 0 && shown_count < 23
                                 ? d23.digits[static_cast<std::size_t>(shown_count)]
                                 : '0';
  if (first_dropped >= '5') increment_digits(scaled);
  scaled.erase(0, std::min(scaled.find_first_not_of('0'), scaled.size()));
  if (scaled.size() < static_cast<std::size_t>(decimals)) {
    scaled.insert(0, static_cast<std::size_t>(decimals) - scaled.size(), '0');
  }
  const std::string whole = scaled.substr(0, scaled.size() - static_cast<std::size_t>(decimals));
  const std::string fraction = scaled.substr(whole.size());
  const std::string sign = negative ? "-" : "";
  std::string text = sign + whole + "." + fraction;
  if (static_cast<int>(text.size()) > width)
    return std::string(static_cast<std::size_t>(width), '*');
  if (whole.empty() && static_cast<int>(text.size()) < width) text = sign + "0." + fraction;
  return right_aligned(text, width);
}

// Exponent text, one digit before the point, 17 decimals, 3 exponent digits.
inline std::string exponent_text(const Decimal& d23, bool negative) {
  std::string kept = d23.digits.substr(0, 18);
  int power = d23.exponent - 1;
  if (d23.digits[18] >= '5' && increment_digits(kept)) {
    kept.pop_back();
    ++power;
  }
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%03d", power < 0 ? '-' : '+', std::abs(power));
  return right_aligned((negative ? "-" : "") + kept.substr(0, 1) + "." + kept.substr(1) + exponent,
                       25);
}

// a < b for decimals with a non-zero leading digit.
inline bool decimal_less(const Decimal& a, const Decimal& b) {
  if (a.exponent != b.exponent) return a.exponent < b.exponent;
  const std::size_t n = std::max(a.digits.size(), b.digits.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = i < a.digits.size() ? a.digits[i] : '0';
    const char y = i < b.digits.size() ? b.digits[i] : '0';
    if (x != y) return x < y;
  }
  return false;
}

// t(j) = 10^(j-1) - 0.5 x 10^(j-18): the smallest magnitude whose 17-digit
// fixed rendering has j digits before the point.
inline Decimal general_threshold(int j) { return Decimal{"999999999999999995", j - 1}; }

inline std::string nonfinite_text(double value, int width) {
  if (std::isnan(value)) return right_aligned("NaN", width);
  return right_aligned(value < 0 ? "-Infinity" : "+Infinity", width);
}

// The general form from the exact magnitude and its 23 digits; the choice
// compares the exact magnitude with the thresholds t(0) ... t(18).
inline std::string general_text(const Decimal& exact, const Decimal& d23, bool negative) {
  const std::string trailing(5, ' ');
  if (exact.digits.find_first_not_of('0') == std::string::npos) {
    return fixed_text(d23, negative, 20, 16) + trailing;
  }
  if (decimal_less(exact, general_threshold(0)) || !decimal_less(exact, general_threshold(18))) {
    return exponent_text(d23, negative);
  }
  int k = 0;
  while (k < 17 && !decimal_less(exact, general_threshold(k + 1))) ++k;
  return fixed_text(d23, negative, 20, 17 - k) + trailing;
}

// Both texts of one value: the 14-column, 4-decimal field of a data line and
// the 25-column general form.
struct ReferenceTexts {
  std::string data_field;
  std::string general;
};

// The texts of `magnitude` and of its negation; one expansion serves both.
inline void reference_texts(double magnitude, ReferenceTexts& positive, ReferenceTexts& negative) {
  if (!std::isfinite(magnitude)) {
    positive = {nonfinite_text(magnitude, 14), nonfinite_text(magnitude, 25)};
    negative = {nonfinite_text(-magnitude, 14), nonfinite_text(-magnitude, 25)};
    return;
  }
  const Decimal exact = exact_decimal(magnitude);
  const Decimal d23 = round_to_23(exact);
  positive = {fixed_text(d23, false, 14, 4), general_text(exact, d23, false)};
  negative = {fixed_text(d23, true, 14, 4), general_text(exact, d23, true)};
}

}  // namespace tolvane_test
