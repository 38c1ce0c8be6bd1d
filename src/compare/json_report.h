// The report for scripts: one JSON document with every comparison.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "compare.h"

namespace tolvane::compare {

nlohmann::ordered_json comparisons_json(const std::vector<Comparison>& comparisons);

void write_json_report(std::ostream& out, const std::vector<Comparison>& comparisons);

}  // namespace tolvane::compare
