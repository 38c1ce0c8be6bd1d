// Numbers as the page's drawings write them (texts are escaped by
// page/page.h).
#pragma once

#include <string>
#include <string_view>

namespace tolvane::compare::detail {

// A number for an SVG attribute: fixed, two decimals.
std::string svg_number(double value);

}  // namespace tolvane::compare::detail
