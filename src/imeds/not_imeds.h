// Files that are not IMEDS, told apart early so that no reader takes them
// for stations: a file whose first line after the header is neither a
// station line nor a data line, or most of whose first thousand lines after
// the header cannot be read, and the look-alikes recognised by their first
// lines: a model's station text output (a title line, then the numbers of
// times and stations), a CSV file and an NDBC standard meteorological file.
// A file of header lines only, or of stations without records, is IMEDS.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "body_line.h"

namespace tolvane::imeds {

inline constexpr std::uint64_t LINES_JUDGED = 1000;

enum LookAlike {
  LOOKS_LIKE_NOTHING,
  LOOKS_LIKE_STATION_TEXT,  // a model's station text output
  LOOKS_LIKE_CSV,
  LOOKS_LIKE_NDBC,
};

struct ImedsGuard {
  LookAlike look_alike = LOOKS_LIKE_NOTHING;
  bool second_line_counts = false;  // header line 2: the numbers of times and stations
  bool third_line_numbers = false;
  bool comma_first = false;  // the first line parted by commas
  std::uint64_t judged = 0;  // lines after the header, not blank, seen so far
  std::uint64_t unreadable = 0;
};

// Each of the three header lines, before its reading.
void guard_header_line(ImedsGuard& guard, int number, std::string_view line);

// After the header: false, with the problem, when the header is a
// look-alike's that no IMEDS file has (a model's station text output).
bool guard_after_header(ImedsGuard& guard, std::string& problem);

// Each line after the header that is not blank, as read: false, with the
// problem ("line 4: not an IMEDS file: ..."), when the file is not IMEDS.
bool guard_body_line(ImedsGuard& guard, std::uint64_t line_number, std::string_view line,
                     const BodyLine& body, std::string& problem);

// At the end of the file: false, with the problem, when most of its lines
// after the header (fewer than LINES_JUDGED) cannot be read.
bool guard_end(const ImedsGuard& guard, std::uint64_t last_line, std::string& problem);

}  // namespace tolvane::imeds
