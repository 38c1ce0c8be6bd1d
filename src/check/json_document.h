// The JSON document of a check, shared by the JSON report and the page, which
// carries the same data for its charts.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "check/check.h"

namespace tolvane_check::detail {

nlohmann::ordered_json report_json(const std::vector<FileReport>& reports);

}  // namespace tolvane_check::detail
