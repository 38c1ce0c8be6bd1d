// The fixed list of findings, in the order the reports show them, each with
// its name for scripts and people and one line on what a reader of the file
// would do with such a line.
#pragma once

#include <string_view>

namespace tolvane::check {

enum FindingKind {
  // The file as a whole
  FINDING_HEADER_UNUSUAL,
  FINDING_TIME_ZONE_NOT_UTC,
  FINDING_DATUM_DIFFERS,
  FINDING_STATION_MISSING,
  FINDING_RECORDS_MISSING,
  FINDING_CONVERSION_STOPS,
  // Lines readers misread
  FINDING_UNREADABLE_LINE,
  FINDING_SUSPECT_STATION,
  FINDING_CONTROL_BYTE,
  FINDING_TAB_SEPARATOR,
  FINDING_IDENTIFIER_BLANK,
  FINDING_IDENTIFIER_EMPTY,
  FINDING_IDENTIFIER_REPEATED,
  FINDING_COORDINATE_NOT_FINITE,
  FINDING_FIELDS_TOUCH,
  FINDING_ASTERISKS,
  FINDING_INFINITY,
  FINDING_NAN,
  FINDING_EMPTY_STATION,
  FINDING_EMPTY_STATION_LAST,
  // Times
  FINDING_INVALID_DATE,
  FINDING_YEAR_BEYOND_PANDAS,
  FINDING_TIME_NOT_INCREASING,
  FINDING_TIME_REVERSED,
  FINDING_GAP,
  // Values a quality test rejects
  FINDING_FILL_VALUE,
  FINDING_OUT_OF_RANGE,
  FINDING_SPIKE,
  FINDING_SUSPECT_ZERO,
  FINDING_FLAT_LINE,
  FINDING_KIND_COUNT
};

// "identifier-blank" and so on.
std::string_view finding_name(FindingKind kind);
// What a reader does with it, naming the kind of reader that fails.
std::string_view finding_consequence(FindingKind kind);

// The kind of a name; false when no kind has it.
bool finding_kind_named(std::string_view name, FindingKind& kind);

}  // namespace tolvane::check
