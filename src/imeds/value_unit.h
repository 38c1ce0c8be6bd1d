// The unit of a file's values, as its header names it, and the conversion
// between units of the same kind: lengths m, cm, mm and ft (0.3048 m
// exactly), and seconds. Any other unit is kept as written and converts only
// to itself.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::imeds {

enum UnitKind {
  UNIT_NONE,   // the header names no unit
  UNIT_M,
  UNIT_CM,
  UNIT_MM,
  UNIT_FT,
  UNIT_S,
  UNIT_OTHER,  // named, but none of the above
};

struct ValueUnit {
  UnitKind kind = UNIT_NONE;
  std::string text;  // as written ("m", "FT", "m/s"); empty for UNIT_NONE
  bool operator==(const ValueUnit& other) const {
    return kind == other.kind && (kind != UNIT_OTHER || text == other.text);
  }
  bool operator!=(const ValueUnit& other) const { return !(*this == other); }
};

// A unit's word, without regard to case for the known ones: "m", "cm",
// "mm", "ft", "s"; any other non-empty word is UNIT_OTHER.
ValueUnit read_unit(std::string_view word);

// "m", "cm", "mm", "ft", "s"; the text as written for UNIT_OTHER; "" for none.
std::string unit_text(const ValueUnit& unit);

// How a value in one unit becomes a value in another: times an exact ratio
// of whole numbers (ft to m 381/1250, that is 0.3048; cm to m 1/100).
struct UnitConversion {
  double numerator = 1;
  double denominator = 1;
};

// False when the two cannot be converted: different kinds, or different
// units of which one is not a known one. The same unit (both unnamed, too)
// converts by a factor of 1.
bool unit_conversion(const ValueUnit& from, const ValueUnit& to, UnitConversion& out);

// value × numerator / denominator, worked as one exact product and quotient
// and rounded once to the nearest double: 3 ft is 0.9144 m, 0.3048 m is 1 ft.
double convert_value(const UnitConversion& conversion, double value);

}  // namespace tolvane::imeds
