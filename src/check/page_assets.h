// The check page's own script and style, embedded at build time from
// src/check/page (the charting library comes with src/page/page.h).
#pragma once

#include <string_view>

namespace tolvane::check::detail {

std::string_view page_script();  // draws the charts from the page's chart data
std::string_view page_style();

}  // namespace tolvane::check::detail
