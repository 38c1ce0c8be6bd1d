/*
 * Parses the embedded JSON text into one vector on first use and answers lookups from it. A
 * constituent's position in that vector is its identity: lookups return it, and the parts of
 * compounds refer to it. The vector is const and lives until the program ends, so indices and
 * references into it stay valid.
 */
#include "constituent_table.h"

#include <nlohmann/json.hpp>

#include "table_text.h"

namespace tolvane::tides {
namespace {

// A missing key or a value of the wrong type throws out of here, so no partly filled table is ever
// returned.
std::vector<ConstituentEntry> parse_table() {
  const nlohmann::json document = nlohmann::json::parse(detail::constituent_table_text());
  const auto& entries = document.at("constituents");
  std::vector<ConstituentEntry> table;
  table.reserve(entries.size());
  for (const auto& entry : entries) {
    ConstituentEntry constituent;
    constituent.name = entry.at("name").get<std::string>();
    constituent.rayleigh_separation = entry.at("rayleigh_separation").get<double>();
    const auto& shallow = entry.at("shallow");
    // A null "shallow" marks a simple constituent. A compound keeps zero Doodson numbers and semi,
    // since those keys are read for simple ones only.
    constituent.shallow = !shallow.is_null();
    if (constituent.shallow) {
      for (const auto& part : shallow) {
        // The JSON counts entries from 1 and the vector from 0, so a part with index 6 refers to
        // table[5].
        constituent.parts.push_back(
            {part.at("index").get<std::size_t>() - 1, part.at("coefficient").get<double>()});
      }
    } else {
      const auto& doodson = entry.at("doodson");
      for (std::size_t k = 0; k < 6; ++k) constituent.doodson[k] = doodson.at(k).get<int>();
      constituent.semi = entry.at("semi").get<double>();
    }
    for (const auto& term : entry.at("satellites")) {
      constituent.satellites.push_back(
          {term.at("delta_p").get<int>(), term.at("delta_np").get<int>(),
           term.at("delta_pp").get<int>(), term.at("phase").get<double>(),
           term.at("amplitude_ratio").get<double>(), term.at("latitude_factor").get<int>()});
    }
    table.push_back(std::move(constituent));
  }
  return table;
}

}  // namespace

// The static is initialised once even when several threads call first. If parsing throws, it stays
// uninitialised and the next call parses again.
const std::vector<ConstituentEntry>& constituent_table() {
  static const std::vector<ConstituentEntry> table = parse_table();
  return table;
}

// A linear search for the exact name, case included; an unknown name gives nullopt.
std::optional<std::size_t> find_constituent(std::string_view name) {
  const auto& table = constituent_table();
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (table[k].name == name) return k;
  }
  return std::nullopt;
}

const std::vector<std::string_view>& nos37_names() {
  // NOS's LAM2 is LDA2 here, its M1 is NO1 (the same speed) and its 2MK3 is
  // MO3 (the same speed; the table has no separate 2MK3).
  static const std::vector<std::string_view> names = {
      "M2",  "S2",  "N2",  "K1",  "M4",  "O1",  "M6",   "MK3", "S4",  "MN4", "NU2", "S6",  "MU2",
      "2N2", "OO1", "LDA2", "S1", "NO1", "J1",  "MM",   "SSA", "SA",  "MSF", "MF",  "RHO1", "Q1",
      "T2",  "R2",  "2Q1", "P1",  "2SM2", "M3", "L2",  "MO3", "K2",  "M8",  "MS4"};
  return names;
}

}  // namespace tolvane::tides
