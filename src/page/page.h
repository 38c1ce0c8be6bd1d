// What the self-contained HTML pages of tolvane-check and tolvane-compare
// share: texts from the files escaped where they land (HTML text and
// attributes, JSON inside a script element) and the charting library, uPlot,
// embedded at build time from third_party/uplot so that a page opens without
// a network. Each program's own script and style sheet are embedded the same
// way (embed_files.cmake) into its own namespace.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tolvane::page {

// '&', '<', '>', '"' and '\'' as entities: fit for text and attribute values.
std::string html_text(std::string_view text);

// JSON safe inside a script element: '<', '>' and '&' appear only within
// strings, where their \u forms mean the same; bytes that are not UTF-8
// become U+FFFD.
std::string script_json(const nlohmann::ordered_json& value);

std::string_view uplot_script();   // the minified script, which defines uPlot
std::string_view uplot_style();    // its style sheet
std::string_view uplot_licence();  // its MIT licence, carried in the page
std::string_view uplot_version();

}  // namespace tolvane::page
