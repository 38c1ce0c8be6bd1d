// Every text of a real, checked against the exact reference over a large and
// varied set of doubles: the data-line field by both routes (the integer one
// and the digit string) and the general form of station lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "exact_reference.h"
#include "output/output.h"
#include "output/test_interface.h"

namespace tolvane {
namespace {

// The sample is scaled up for the long checks, and down under the sanitizers,
// where the reference's string work is slow and memory errors, not numbers,
// are the point.
#if defined(TOLVANE_LONG_TESTS)
constexpr int SCALE = 80;
#elif defined(TOLVANE_SANITIZED)
constexpr int SCALE = 1;
#else
constexpr int SCALE = 4;
#endif
constexpr int MINIMUM_VALUES = 250000 * SCALE;

double from_bits(uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

uint64_t to_bits(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// `value` and its `count` neighbouring doubles on each side (same sign).
void add_neighbours(std::vector<double>& values, double value, int count) {
  const uint64_t centre = to_bits(value);
  for (int i = -count; i <= count; ++i) {
    const uint64_t bits = centre + static_cast<uint64_t>(static_cast<int64_t>(i));
    if ((bits >> 63) == (centre >> 63)) values.push_back(from_bits(bits));
  }
}

// A random double with a uniform mantissa and a binary exponent in [low, high].
double random_scaled(std::mt19937_64& rng, int low, int high) {
  std::uniform_int_distribution<int> exponent(low, high);
  const double fraction = 1.0 + static_cast<double>(rng() >> 12) * 0x1p-52;
  return std::ldexp(fraction, exponent(rng));
}

// Decimal text of a random number with up to `whole_digits` digits before the
// point and exactly `decimals` after it, followed by `last`.
std::string random_decimal(std::mt19937_64& rng, int whole_digits, int decimals, char last) {
  std::string text;
  const int digits = std::uniform_int_distribution<int>(0, whole_digits)(rng);
  for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + rng() % 10);
  if (text.empty()) text = "0";
  text += '.';
  for (int i = 0; i < decimals; ++i) text += static_cast<char>('0' + rng() % 10);
  return text + last;
}

// Magnitudes to test; each is also tested negated.
std::vector<double> sample_magnitudes() {
  std::mt19937_64 rng(20240611);
  std::vector<double> values;

  // Any bit pattern, infinities and NaNs included.
  for (int i = 0; i < 37500 * SCALE; ++i) values.push_back(from_bits(rng() >> 1));
  // Where data and coordinates live, and somewhat beyond.
  for (int i = 0; i < 37500 * SCALE; ++i) values.push_back(random_scaled(rng, -20, 33));
  for (int i = 0; i < 12500 * SCALE; ++i) values.push_back(random_scaled(rng, -240, 240));

  // Each boundary of the general form: one tenth and 10^0 ... 10^17.
  add_neighbours(values, 0.1, 64);
  double power = 1;
  for (int j = 0; j <= 17; ++j, power *= 10) add_neighbours(values, power, 64);

  // Half-way points of the fourth decimal, odd multiples of 0.00005, as the
  // nearest double and two neighbours on each side.
  for (int i = 0; i < 25000 * SCALE; ++i) {
    const std::string text = random_decimal(rng, 9, 4, '5');
    add_neighbours(values, std::strtod(text.c_str(), nullptr), 2);
  }
  // Exact half-way values: odd multiples of 1/32.
  for (int i = 0; i < 5000 * SCALE; ++i) {
    const uint64_t odd = (rng() >> 30) | 1;  // below 2^34
    values.push_back(std::ldexp(static_cast<double>(odd), -5));
  }
  // Half-way points of the 17th and 18th significant digit, for the general form.
  for (int i = 0; i < 5000 * SCALE; ++i) {
    const int whole = std::uniform_int_distribution<int>(0, 17)(rng);
    const std::string text = random_decimal(rng, whole, 17 - whole, '5');
    add_neighbours(values, std::strtod(text.c_str(), nullptr), 2);
  }
  // The overflow limits of the data field.
  add_neighbours(values, 999999999.99995, 1000);
  add_neighbours(values, 99999999.99995, 1000);
  add_neighbours(values, 1e9, 100);
  add_neighbours(values, 1e8, 100);
  // Subnormals and the largest finite values.
  for (int i = 0; i < 5000 * SCALE; ++i) values.push_back(from_bits(rng() >> 12));
  add_neighbours(values, std::numeric_limits<double>::denorm_min(), 100);
  add_neighbours(values, std::numeric_limits<double>::min(), 100);
  add_neighbours(values, std::numeric_limits<double>::max(), 1000);
  values.push_back(0.0);
  return values;
}

TEST(RealTextProperty, EveryTextAgreesWithTheExactReference) {
  const std::vector<double> magnitudes = sample_magnitudes();
  int64_t checked = 0;
  int failures = 0;
  for (const double magnitude : magnitudes) {
    tolvane_test::ReferenceTexts expected[2];
    tolvane_test::reference_texts(magnitude, expected[0], expected[1]);
    for (int negated = 0; negated < 2; ++negated) {
      const double value = negated ? -magnitude : magnitude;
      const std::string& data_expected = expected[negated].data_field;
      const std::string& general_expected = expected[negated].general;
      char integer_route[14];
      char digit_route[14];
      char general[25];
      write_float(integer_route, DATA_FIELD, value);
      output_test_interface::write_float_by_digits(digit_route, DATA_FIELD, value);
      write_float(general, GENERAL_FIELD, value);
      const bool agree = data_expected == std::string(integer_route, 14) &&
                         data_expected == std::string(digit_route, 14) &&
                         general_expected == std::string(general, 25);
      ++checked;
      if (!agree && ++failures <= 5) {
        ADD_FAILURE() << "value with bits 0x" << std::hex << to_bits(value) << std::dec
                      << "\n data field expected [" << data_expected << "]\n integer route     ["
                      << std::string(integer_route, 14) << "]\n digit route       ["
                      << std::string(digit_route, 14) << "]\n general expected  ["
                      << general_expected << "]\n general written   [" << std::string(general, 25)
                      << "]";
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GE(checked, MINIMUM_VALUES);
  RecordProperty("values_checked", std::to_string(checked));
}

}  // namespace
}  // namespace tolvane
