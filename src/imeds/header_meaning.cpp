/*
 * Gathers what a parsed header means into one record: site, zone and datum go over as written,
 * while the zone's offset and the unit are worked out from the text.
 */
#include "header_meaning.h"

#include <cctype>

#include "time_zone.h"

namespace tolvane::imeds {

std::string_view label_unit(std::string_view label) {
  const std::size_t open = label.find('(');
  if (open == std::string_view::npos) return {};
  const std::size_t close = label.find(')', open + 1);
  if (close == std::string_view::npos) return {};
  // For "watlev (m)" the parentheses stand at 7 and 9, so one character is taken from 8.
  std::string_view unit = label.substr(open + 1, close - open - 1);
  while (!unit.empty() && (unit.front() == ' ' || unit.front() == '\t')) unit.remove_prefix(1);
  while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t')) unit.remove_suffix(1);
  return unit;
}

HeaderMeaning header_meaning(const Header& header) {
  HeaderMeaning meaning;
  meaning.site = header.site;
  meaning.time_zone = header.time_zone;
  meaning.zone_offset = zone_offset(header.time_zone);
  meaning.datum = header.datum;
  const std::string_view in_label = label_unit(header.label);
  // Parentheses that are absent, unclosed or blank, as in "hs ( )", all fall back to the fourth
  // word.
  meaning.unit = read_unit(in_label.empty() ? std::string_view(header.fourth_word) : in_label);
  return meaning;
}

bool same_datum(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast matters: toupper is undefined for a negative char.
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace tolvane::imeds
