// What a file's header says about its values, in the one reading every
// program uses: the site, the time zone and its offset, the datum and the
// unit. The unit is the one in the label's parentheses ("watlev (m)",
// "watlev(ft)"), or else a fourth word of the third line ("NOAA UTC MSL m").
#pragma once

#include <optional>
#include <string>

#include "civil_time.h"
#include "header_lines.h"
#include "value_unit.h"

namespace tolvane::imeds {

struct HeaderMeaning {
  std::string site;
  std::string time_zone;               // as written; empty when not given
  std::optional<Seconds> zone_offset;  // local = UTC + offset; none when unknown
  std::string datum;                   // as written; empty when not given
  ValueUnit unit;
};

HeaderMeaning header_meaning(const Header& header);

// The unit within a label's parentheses, "m" of "watlev (m)"; empty when the
// label has none.
std::string_view label_unit(std::string_view label);

// Whether two datums are the same name, without regard to case. Only named
// datums are compared; an empty one is unknown.
bool same_datum(std::string_view a, std::string_view b);

}  // namespace tolvane::imeds
