/*
 * Recognises unit words and converts values between lengths through whole-number ratios. read_unit
 * gives the kind, unit_conversion reduces the ratio of two table entries, and convert_value
 * applies it with as little rounding as it can.
 */
#include "value_unit.h"

#include <cctype>
#include <cmath>
#include <cstdint>

namespace tolvane::imeds {
namespace {

struct KnownUnit {
  std::string_view name;
  UnitKind kind;
  std::int64_t tenth_millimetres;  // of a length; 0 for seconds
};

// In tenths of a millimetre each length here is a whole number, even the foot, which keeps the
// ratios exact.
constexpr KnownUnit KNOWN_UNITS[] = {
    {"m", UNIT_M, 10000}, {"cm", UNIT_CM, 100}, {"mm", UNIT_MM, 10},
    {"ft", UNIT_FT, 3048}, {"s", UNIT_S, 0},
};

// Null for UNIT_NONE and UNIT_OTHER, which have no entry.
const KnownUnit* known(UnitKind kind) {
  for (const KnownUnit& unit : KNOWN_UNITS) {
    if (unit.kind == kind) return &unit;
  }
  return nullptr;
}

// Euclid's method: for 3048 and 10000 it gives 8, which reduces ft to m to 381/1250.
std::int64_t gcd(std::int64_t a, std::int64_t b) {
  while (b != 0) {
    const std::int64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

}  // namespace

ValueUnit read_unit(std::string_view word) {
  ValueUnit unit;
  if (word.empty()) return unit;
  unit.text = std::string(word);
  unit.kind = UNIT_OTHER;
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const KnownUnit& known_unit : KNOWN_UNITS) {
    // Only the kind is normalised; "FT" stays in `text`, though unit_text then gives "ft".
    if (lower == known_unit.name) unit.kind = known_unit.kind;
  }
  return unit;
}

std::string unit_text(const ValueUnit& unit) {
  if (unit.kind == UNIT_OTHER) return unit.text;
  const KnownUnit* k = known(unit.kind);
  return k == nullptr ? std::string() : std::string(k->name);
}

bool unit_conversion(const ValueUnit& from, const ValueUnit& to, UnitConversion& out) {
  out = UnitConversion{};
  // Comes before the lookup so that seconds, unnamed units and equal unknown words, which the test
  // below would refuse, convert to themselves.
  if (from == to) return true;
  const KnownUnit* a = known(from.kind);
  const KnownUnit* b = known(to.kind);
  if (a == nullptr || b == nullptr || a->tenth_millimetres == 0 || b->tenth_millimetres == 0) {
    return false;
  }
  // One `from` is p/q of `to`.
  const std::int64_t common = gcd(a->tenth_millimetres, b->tenth_millimetres);
  out.numerator = static_cast<double>(a->tenth_millimetres / common);
  out.denominator = static_cast<double>(b->tenth_millimetres / common);
  return true;
}

double convert_value(const UnitConversion& conversion, double value) {
  const double p = conversion.numerator;
  const double q = conversion.denominator;
  // A single multiplication or division rounds only once, so the longer way is not needed: m to cm
  // is 100/1, cm to m 1/100.
  if (q == 1) return value * p;
  if (p == 1) return value / q;
  // value × p exactly as high + low, then the quotient of high by q with its
  // exact remainder, and the remainder and low part divided by q added last.
  const double high = value * p;
  // An infinity or NaN must leave here, since the fma below would turn an infinity into NaN.
  if (!std::isfinite(high)) return high;
  const double low = std::fma(value, p, -high);
  const double quotient = high / q;
  // fma rounds only its final result, so this recovers what the division lost.
  const double remainder = std::fma(-quotient, q, high);
  return quotient + (remainder + low) / q;
}

}  // namespace tolvane::imeds
