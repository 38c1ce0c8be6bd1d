// The page's script and style, and the charting library's parts, embedded at
// build time from src/check/page and third_party/uplot so that the page opens
// without a network.
#pragma once

#include <string_view>

namespace tolvane::check::detail {

std::string_view uplot_script();   // the minified script, which defines uPlot
std::string_view uplot_style();    // its style sheet
std::string_view uplot_licence();  // its MIT licence, carried in the page
std::string_view uplot_version();

std::string_view page_script();  // draws the charts from the page's chart data
std::string_view page_style();

}  // namespace tolvane::check::detail
