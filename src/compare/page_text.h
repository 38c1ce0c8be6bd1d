// Texts from the files as the page writes them: escaped for HTML and SVG.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::compare::detail {

// '&', '<', '>', '"' and '\'' as entities; fit for text and attribute values.
std::string escaped(std::string_view text);

// A number for an SVG attribute: fixed, two decimals.
std::string svg_number(double value);

}  // namespace tolvane::compare::detail
