// The comparison page's own script and style sheet, embedded at build time
// from page.js and page.css (the charting library comes with the check's
// page assets).
#pragma once

#include <string_view>

namespace tolvane::compare::detail {

std::string_view page_script();
std::string_view page_style();

}  // namespace tolvane::compare::detail
