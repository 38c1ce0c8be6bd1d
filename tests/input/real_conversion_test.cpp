// Real values read through whole statements and compared bit for bit with the
// C library's strtod, which rounds correctly: random digit strings, exponents
// at the edges of binary64, texts at and beside the half-way points between
// neighbouring doubles, and the boundaries of the exact fast case.
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <random>

#include "input/reader_harness.h"

namespace tolvane_test {
namespace {

struct RealCase {
  std::string input;      // as the reader gets it
  std::string reference;  // the same number as strtod reads it
};

class TextMaker {
 public:
  explicit TextMaker(uint64_t seed) : rng_(seed) {}

  int below(int n) { return static_cast<int>(rng_() % static_cast<uint64_t>(n)); }
  bool coin() { return (rng_() & 1) != 0; }

  std::string digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + below(10));
    return s;
  }

  // The reader also takes d, D and E for the exponent letter, and a bare sign.
  RealCase with_exponent(const std::string& mantissa, long exponent) {
    const std::string sign = exponent < 0 ? "-" : (coin() ? "+" : "");
    const std::string magnitude = std::to_string(std::labs(exponent));
    const std::string reference = mantissa + "e" + sign + magnitude;
    static const char* const letters[] = {"e", "E", "d", "D", ""};
    const char* letter = letters[below(5)];
    std::string input_sign = sign;
    if (*letter == '\0' && input_sign.empty()) input_sign = "+";
    return {mantissa + letter + input_sign + magnitude, reference};
  }

  // Random digits with a point somewhere (or none) and a random exponent.
  RealCase random_text(int max_digits, int min_exponent, int max_exponent) {
    const int n = 1 + below(max_digits);
    std::string mantissa = digits(n);
    const int point = below(n + 2);
    if (point <= n) mantissa.insert(static_cast<std::size_t>(point), ".");
    if (coin()) mantissa.insert(0, "-");
    if (below(4) == 0) return {mantissa, mantissa};
    return with_exponent(mantissa, min_exponent + below(max_exponent - min_exponent + 1));
  }

  double random_double() {
    for (;;) {
      const uint64_t bits = rng_() & 0x7fffffffffffffffull;
      double v;
      std::memcpy(&v, &bits, sizeof v);
      if (std::isfinite(v)) return v;
    }
  }

  std::mt19937_64& rng() { return rng_; }

 private:
  std::mt19937_64 rng_;
};

// The exact decimal expansion of a long double (which holds every half-way
// point between doubles exactly), without trailing zeros: "d.ddd" and exponent.
std::pair<std::string, int> exact_decimal(long double v) {
  std::vector<char> text(1300);
  std::snprintf(text.data(), text.size(), "%.1150Le", v);
  std::string s = text.data();
  const std::size_t e = s.find('e');
  const int exponent = std::atoi(s.c_str() + e + 1);
  s.erase(e);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return {s, exponent};
}

void add_halfway_cases(TextMaker& maker, double x, std::vector<RealCase>& cases) {
  // Above the largest double the next step up would be 2^1024.
  const double next = std::nextafter(x, INFINITY);
  const long double upper =
      std::isinf(next) ? std::ldexp(1.0L, 1024) : static_cast<long double>(next);
  const long double mid = (static_cast<long double>(x) + upper) / 2;
  auto [text, exponent] = exact_decimal(mid);
  cases.push_back(maker.with_exponent(text, exponent));             // exactly half-way
  cases.push_back(maker.with_exponent(text + "000001", exponent));  // just above
  // Just below: cut the exact expansion somewhere past the 17th digit.
  if (text.size() > 19) {
    const std::size_t keep =
        18 + static_cast<std::size_t>(maker.below(static_cast<int>(text.size()) - 19));
    cases.push_back(maker.with_exponent(text.substr(0, keep), exponent));
  }
}

std::vector<RealCase> generate_cases(uint64_t seed, int scale) {
  TextMaker maker(seed);
  std::vector<RealCase> cases;
  for (int i = 0; i < 50000 * scale; ++i) cases.push_back(maker.random_text(25, -30, 30));
  for (int i = 0; i < 10000 * scale; ++i) cases.push_back(maker.random_text(25, -345, 330));
  for (int i = 0; i < 2000 * scale; ++i) cases.push_back(maker.random_text(800, -1200, 1000));
  // Near overflow and underflow: leading digit's exponent 300..310 or -330..-300.
  for (int i = 0; i < 10000 * scale; ++i) {
    const int n = 1 + maker.below(20);
    const int e10 = maker.coin() ? 300 + maker.below(11) : -330 + maker.below(31);
    cases.push_back(maker.with_exponent(maker.digits(n), e10 - (n - 1)));
  }
  // Half-way points of random doubles, of subnormals, and of the largest ones.
  for (int i = 0; i < 8000 * scale; ++i) add_halfway_cases(maker, maker.random_double(), cases);
  for (int i = 0; i < 2000 * scale; ++i) {
    const double subnormal = static_cast<double>(maker.rng()() % (uint64_t{1} << 52)) * 0x1p-1074;
    add_halfway_cases(maker, subnormal, cases);
  }
  add_halfway_cases(maker, DBL_MAX, cases);
  add_halfway_cases(maker, std::nextafter(DBL_MAX, 0.0), cases);
  add_halfway_cases(maker, 0.0, cases);
  add_halfway_cases(maker, DBL_MIN, cases);
  // The exact case's limits: 2^53 digits, 19 and 20 digits, powers of ten up
  // to 22 and the shifted ones beyond it.
  const char* const mantissas[] = {"9007199254740991",
                                   "9007199254740992",
                                   "9007199254740993",
                                   "9007199254740994",
                                   "9007199254740995",
                                   "1844674407370955161",
                                   "9999999999999999999",
                                   "10000000000000000000",
                                   "12345678901234567890",
                                   "1",
                                   "3",
                                   "7",
                                   "123456789",
                                   "999999999999999",
                                   "00000000000000000000001"};
  for (const char* m : mantissas) {
    for (int e = -45; e <= 45; ++e) {
      cases.push_back(maker.with_exponent(m, e));
      cases.push_back(maker.with_exponent("0." + std::string(m), e));
    }
  }
  return cases;
}

using RealConversionTest = ReaderTest;

// Reads every case through its own statement; ends the process with status 0
// when all agree with strtod, else reports the first disagreement and ends
// with status 1.
[[noreturn]] void check_against_strtod(ReaderTest& test, uint64_t first_seed, uint64_t last_seed,
                                       int scale) {
  for (uint64_t seed = first_seed; seed <= last_seed; ++seed) {
    const std::vector<RealCase> cases = generate_cases(seed, scale);
    std::string data;
    for (const RealCase& c : cases) data += c.input + "\n";
    test.open_data(data);
    for (const RealCase& c : cases) {
      tolvane::ReadStatement st = tolvane::begin_read(11, 1);
      double value = 0.0;
      tolvane::read_item(st, value);
      tolvane::end_read(st);
      const double expected = std::strtod(c.reference.c_str(), nullptr);
      if (!same_bits(value, expected)) {
        std::fprintf(stderr, "%s read as %a, expected %a (seed %llu)\n", c.input.c_str(), value,
                     expected, static_cast<unsigned long long>(seed));
        std::exit(1);
      }
    }
    test.close_data();
  }
  std::exit(0);
}

// The check runs in a child process: its many large allocations would
// otherwise slow down every later death test of this program under the
// sanitizers.
TEST_F(RealConversionTest, AgreesWithCorrectlyRoundedReference) {
  EXPECT_EXIT(check_against_strtod(*this, 20240601, 20240601, 1), ::testing::ExitedWithCode(0),
              exactly(""));
}

#ifdef TOLVANE_LONG_TESTS
TEST_F(RealConversionTest, AgreesWithCorrectlyRoundedReferenceLong) {
  EXPECT_EXIT(check_against_strtod(*this, 1, 40, 3), ::testing::ExitedWithCode(0), exactly(""));
}
#endif

}  // namespace
}  // namespace tolvane_test
