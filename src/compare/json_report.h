// The report for scripts: one JSON document with every comparison.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "compare.h"

namespace tolvane::compare {

nlohmann::ordered_json comparisons_json(const std::vector<Comparison>& comparisons);

void write_json_report(std::ostream& out, const std::vector<Comparison>& comparisons);

namespace detail {

// The series statistics and the skill criteria, as a station's and all
// stations' (and the residuals') objects carry them.
void add_statistics_json(nlohmann::ordered_json& out, const Statistics& s);
void add_skill_json(nlohmann::ordered_json& out, const Statistics& s);

}  // namespace detail

}  // namespace tolvane::compare
