// The frame every source reader shares: what it is given (the file, the
// command line's choices that reading depends on), where its stations and
// readings go, and how a line that fits none of the file's columns is met.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../imeds/line_source.h"
#include "reading.h"

namespace tolvane::import {

// A column the command line asks for: `--variable hs=COLUMN`, or for a model
// file `tp=1/fp` (the reciprocal of that column).
struct VariableChoice {
  Variable variable = VARIABLE_WATLEV;
  std::string column;
  bool reciprocal = false;
};

struct SourceOptions {
  std::string path;                       // as given, for names from the file's name
  std::optional<Seconds> utc_offset;      // --time-zone: local = UTC + offset
  std::string time_zone;                  // its name, for messages
  std::vector<VariableChoice> variables;  // --variable
  bool skip_bad_lines = false;
};

// A line skipped under --skip-bad-lines.
struct BadLine {
  std::uint64_t line = 0;
  std::string expected;
};

// Where a reader's stations and readings go. `station` opens a station,
// `reading` adds one of its times; either returns false to stop the reading
// (the sink has then said why).
struct SourceSink {
  std::function<bool(const SourceFacts&, const StationStart&)> station;
  std::function<bool(const Reading&)> reading;
};

// Why a file could not be read: its line (0: the file as a whole) and what
// was expected there.
struct SourceFailure {
  std::uint64_t line = 0;
  std::string problem;
};

struct SourceResult {
  bool ok = true;
  SourceFailure failure;
  std::uint64_t bad_line_count = 0;
  std::vector<BadLine> bad_lines;  // the first ten
  bool stopped = false;            // the sink said stop
};

inline constexpr std::size_t LISTED_BAD_LINES = 10;

// A line that fits none of the columns: skipped and counted under
// --skip-bad-lines (true), else the reading's failure (false).
bool meet_bad_line(const SourceOptions& options, SourceResult& result, std::uint64_t line,
                   std::string expected);

// The reading's failure at `line` (0: the file); always false.
bool fail_source(SourceResult& result, std::uint64_t line, std::string problem);

}  // namespace tolvane::import
