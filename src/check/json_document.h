// The JSON document of a check, shared by the JSON report and the page, which
// carries the same data for its charts.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "report_model.h"

namespace tolvane::check::detail {

nlohmann::ordered_json report_json(const std::vector<FileReport>& reports);

}  // namespace tolvane::check::detail
