/*
 * Links the variables with their short names in both directions and decides what a bad line costs.
 * A reader hands each such line to meet_bad_line, which either counts it and lets reading go on or
 * passes it to fail_source to end the reading.
 */
#include "source.h"

#include <utility>

namespace tolvane::import {

const char* variable_name(Variable variable) {
  switch (variable) {
    case VARIABLE_HS:
      return "hs";
    case VARIABLE_TP:
      return "tp";
    case VARIABLE_WATLEV:
      return "watlev";
  }
  return "";
}

// Leaves `variable` unchanged when no name matches.
bool variable_from_name(std::string_view name, Variable& variable) {
  for (int v = 0; v < VARIABLE_COUNT; ++v) {
    if (name == variable_name(static_cast<Variable>(v))) {
      variable = static_cast<Variable>(v);
      return true;
    }
  }
  return false;
}

bool meet_bad_line(const SourceOptions& options, SourceResult& result, std::uint64_t line,
                   std::string expected) {
  expected.insert(0, "expected ");
  if (!options.skip_bad_lines) return fail_source(result, line, std::move(expected));
  // The count covers skipped lines beyond the list's limit: after 12 bad lines it is 12, while the
  // list holds the first 10.
  ++result.bad_line_count;
  if (result.bad_lines.size() < LISTED_BAD_LINES) {
    result.bad_lines.push_back({line, std::move(expected)});
  }
  return true;
}

bool fail_source(SourceResult& result, std::uint64_t line, std::string problem) {
  result.ok = false;
  result.failure = {line, std::move(problem)};
  return false;
}

}  // namespace tolvane::import
