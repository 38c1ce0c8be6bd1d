// The charting library's parts, embedded at build time from third_party/uplot
// so that the page opens without a network.
#pragma once

#include <string_view>

namespace tolvane::check::detail {

std::string_view uplot_script();   // the minified script, which defines uPlot
std::string_view uplot_style();    // its style sheet
std::string_view uplot_licence();  // its MIT licence, carried in the page
std::string_view uplot_version();

}  // namespace tolvane::check::detail
